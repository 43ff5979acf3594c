// The unit-pair catalogue, one aligned row per pair in menu order, and the one procedure
// that runs any category's pull-down over its rows.
//
// Factors are the decimal constants as listed, held as the nearest double; none is
// derived from another. Most are rounded; twelve that were plainly wrong (square yard,
// square mile to hectare and km2, cubic yard, pint, peck, bushel, gallon to litre and
// m3, atmosphere, inch and foot per second) carry the exact legal values.

#include "app/Catalogue.h"

#include "app/Help.h"
#include "app/StartUp.h"
#include "ui/Menu.h"
#include "ui/Windows.h"

namespace daltrove {

namespace {

// clang-format off
constexpr UnitPair LengthPairs[] = {
//    no   label                chars  hot  row  up   down  hint                                              imperialUnit         metricUnit         mode    factor
    { 1,   "Mil  \035 micron",  13,    1,   5,   10,  2,    "Convert between mils and microns",               "Mil(s)",            "Microns(s)",      Scale,  25.4 },
    { 2,   "Mil  \035 mm",      9,     3,   6,   1,   3,    "Convert between mils and millimetres",           "Mil(s)",            "Millimetres(s)",  Scale,  0.0254 },
    { 3,   "Inch \035 mm",      9,     1,   7,   2,   4,    "Convert between inches and millimetres",         "Inch(es)",          "Millimetre(s)",   Scale,  25.4 },
    { 4,   "Inch \035 cm",      9,     2,   8,   3,   5,    "Convert between inches and centimetres",         "Inch(es)",          "Centimetre(s)",   Scale,  2.54 },
    { 5,   "Inch \035 Metre",   12,    4,   9,   4,   6,    "Convert between inches and metres",              "Inch(es)",          "Metre(s)",        Scale,  0.0254 },
    { 6,   "Foot \035 cm",      9,     1,   10,  5,   7,    "Convert between feet and centimetres",           "Foot(Feet)",        "Centimetre(s)",   Scale,  30.48 },
    { 7,   "Foot \035 Metre",   12,    2,   11,  6,   8,    "Convert between feet and metres",                "Foot(Feet)",        "Metre(s)",        Scale,  0.3048 },
    { 8,   "Yard \035 Metre",   12,    1,   12,  7,   9,    "Convert between yards and metres",               "Yard(s)",           "Metre(s)",        Scale,  0.9144 },
    { 9,   "Mile \035 Km",      9,     4,   13,  8,   10,   "Convert between miles and kilometres",           "Mile(s)",           "Kilometre(s)",    Scale,  1.609344 },
    { 10,  "Knot \035 Km",      9,     1,   14,  9,   1,    "Convert between nautical miles and kilometres",  "Nautical Mile(s)",  "Kilometre(s)",    Scale,  1.852 },
};

// The sizes hang together through the avoirdupois pound of 0.45359237 kg: an ounce is a sixteenth
// of it, 453.59237 / 16 = 28.349523125 g, and a short ton is 2000 of them, 907.18474 kg or
// 0.90718474 tonnes. The ounce to kilogram factor is rounded to ten decimals, so sixteen ounces
// come to 0.4535923696 kg by that row.
constexpr UnitPair MassPairs[] = {
//    no  label                chars  hot  row  up  down  hint                                                   imperialUnit  metricUnit      mode    factor
    { 1,  "Ounce \035 Gram",   12,    1,   5,   5,  2,    "Convert between ounces (avoirdupois) and grams",      "Ounce(s)",   "Gram(s)",      Scale,  28.349523125 },
    { 2,  "Ounce \035 Kg",     10,    2,   6,   1,  3,    "Convert between ounces (avoirdupois) and kilograms",  "Ounce(s)",   "Kilogram(s)",  Scale,  0.0283495231 },
    { 3,  "Pound \035 Gram",   12,    1,   7,   2,  4,    "Convert between pounds and grams",                    "Pound(s)",   "Gram(s)",      Scale,  453.59237 },
    { 4,  "Pound \035 Kg",     10,    4,   8,   3,  5,    "Convert between pounds and kilograms",                "Pound(s)",   "Kilogram(s)",  Scale,  0.45359237 },
    { 5,  "Ton   \035 Tonne",  13,    1,   9,   4,  1,    "Convert between short tons and tonnes",               "Ton(s)",     "Tonne(s)",     Scale,  0.90718474 },
};

// Most factors are squares of lengths: 0.3048 * 0.3048 = 0.09290304 for the foot, 1.609344 *
// 1.609344 = 2.589988110336 for the mile, and a hundred times that in hectares. The up and down
// numbers form a ring, row 1 going up to 9 and row 9 down to 1, so a row added or removed means
// relinking its neighbours and both ends. The hot letters I, n, F, o, Y, A, c, M and l all differ,
// which is why some labels use their second or third character.
constexpr UnitPair AreaPairs[] = {
//    no  label                  chars  hot  row  up  down  hint                                                     imperialUnit        metricUnit              mode    factor
    { 1,  "Inch2 \035 cm2",      11,    1,   5,   9,  2,    "Convert between square inches and square centimetres",  "Square Inch(es)",  "Square C/metre(s)",    Scale,  6.4516 },
    { 2,  "Inch2 \035 Metre2",   14,    2,   6,   1,  3,    "Convert between square inches and square metres",       "Square Inch(es)",  "Square Metre(s)",      Scale,  0.00064516 },
    { 3,  "Foot2 \035 cm2",      11,    1,   7,   2,  4,    "Convert between square feet and square centimetres",    "Square Ft.",       "Square C/metre(s)",    Scale,  929.0304 },
    { 4,  "Foot2 \035 Metre2",   14,    2,   8,   3,  5,    "Convert between square feet and square metres",         "Square Ft.",       "Square Metre(s)",      Scale,  0.09290304 },
    { 5,  "Yard2 \035 Metre2",   14,    1,   9,   4,  6,    "Convert between square yards and square metres",        "Square Yard(s)",   "Square Metre(s)",      Scale,  0.83612736 },
    { 6,  "Acre  \035 Hectare",  15,    1,   10,  5,  7,    "Convert between acres and hectares",                    "Acre(s)",          "Hectare(s)",           Scale,  0.40469 },
    { 7,  "Acre  \035 Km2",      11,    2,   11,  6,  8,    "Convert between acres and square kilometres",           "Acre(s)",          "Square Kilometre(s)",  Scale,  0.0040469 },
    { 8,  "Mile2 \035 Hectare",  15,    1,   12,  7,  9,    "Convert between square miles and hectares",             "Square Mile(s)",   "Hectare(s)",           Scale,  258.9988110336 },
    { 9,  "Mile2 \035 Km2",      11,    3,   13,  8,  1,    "Convert between square miles and square kilometres",    "Square Mile(s)",   "Square Kilometre(s)",  Scale,  2.589988110336 },
};

constexpr UnitPair VolumePairs[] = {
//    no  label                   chars  hot  row  up  down  hint                                                   imperialUnit       metricUnit           mode    factor
    { 1,  "TeaSpn  \035 cm3",     13,    1,   5,   9,  2,    "Convert between teaspoons and cubic centimetres",     "Teaspoons(s)",    "Cubic C/Metre(s)",  Scale,  4.929 },
    { 2,  "TbleSpn \035 cm3",     13,    2,   6,   1,  3,    "Convert between tablespoons and cubic centimetres",   "Tablespoon(s)",   "Cubic C/Metre(s)",  Scale,  14.788 },
    { 3,  "Cup     \035 cm3",     13,    1,   7,   2,  4,    "Convert between cups and cubic centimetres",          "Cup(s)",          "Cubic C/Metre(s)",  Scale,  236.6 },
    { 4,  "Inch3   \035 cm3",     13,    1,   8,   3,  5,    "Convert between cubic inches and cubic centimetres",  "Cubic Inch(es)",  "Cubic C/Metre(s)",  Scale,  16.387 },
    { 5,  "Foot3   \035 cm3",     13,    1,   9,   4,  6,    "Convert between cubic feet and cubic centimetres",    "Cubic Ft.",       "Cubic C/Metre(s)",  Scale,  28316.84659 },
    { 6,  "Foot3   \035 Metre3",  16,    2,   10,  5,  7,    "Convert between cubic feet and cubic metres",         "Cubic Ft.",       "Cubic Metre(s)",    Scale,  0.02831684659 },
    { 7,  "Yard3   \035 Metre3",  16,    1,   11,  6,  8,    "Convert between cubic yards and cubic metres",        "Cubic Yard(s)",   "Cubic Metre(s)",    Scale,  0.764554857984 },
    { 8,  "Peck    \035 Metre3",  16,    1,   12,  7,  9,    "Convert between British pecks and cubic metres",      "Peck(s)",         "Cubic Metre(s)",    Scale,  0.0091 },
    { 9,  "Bushel  \035 Metre3",  16,    3,   13,  8,  1,    "Convert between British bushels and cubic metres",    "Bushel(s)",       "Cubic Metre(s)",    Scale,  0.0364 },
};

// The British measures rest on the gallon of 4.54609 litres: a pint is an eighth, 0.56826125, a
// peck is two gallons, 9.09218, and a bushel eight, 36.36872. Where two rows share a unit, such as
// Fluid oz or Gallon, the factors differ only by the thousand between the metric units. This is
// the longest menu, so it sets the tallest window in CategoryTable.
constexpr UnitPair FluidVolumePairs[] = {
//    no   label                    chars  hot  row  up   down  hint                                                 imperialUnit       metricUnit         mode    factor
    { 1,   "TeaSpn   \035 ml",      13,    1,   5,   11,  2,    "Convert between teaspoons and millilitres",         "Teaspoons(s)",    "Millilitre(s)",   Scale,  4.929 },
    { 2,   "TbleSpn  \035 ml",      13,    2,   6,   1,   3,    "Convert between tablespoons and millilitres",       "Tablespoon(s)",   "Millilitre(s)",   Scale,  14.788 },
    { 3,   "Cup      \035 ml",      13,    1,   7,   2,   4,    "Convert between cups and millilitres",              "Cup(s)",          "Millilitre(s)",   Scale,  236.6 },
    { 4,   "Fluid oz \035 ml",      13,    1,   8,   3,   5,    "Convert between fluid ounces and millilitres",      "Fluid Ounce(s)",  "Millilitre(s)",   Scale,  29.5737 },
    { 5,   "Fluid oz \035 Litre",   16,    2,   9,   4,   6,    "Convert between fluid ounces and litres",           "Fluid Ounce(s)",  "Litre(s)",        Scale,  0.0295737 },
    { 6,   "Pint     \035 Litre",   16,    1,   10,  5,   7,    "Convert between pints and litres",                  "Pint(s)",         "Litre(s)",        Scale,  0.56826125 },
    { 7,   "Quart    \035 Litre",   16,    1,   11,  6,   8,    "Convert between quarts and litres",                 "Quart(s)",        "Litre(s)",        Scale,  0.94636 },
    { 8,   "Peck     \035 Litre",   16,    2,   12,  7,   9,    "Convert between British pecks and litres",          "Peck(s)",         "Litre(s)",        Scale,  9.09218 },
    { 9,   "Bushel   \035 Litre",   16,    3,   13,  8,   10,   "Convert between British bushels and litres",        "Bushel(s)",       "Litre(s)",        Scale,  36.36872 },
    { 10,  "Gallon   \035 Litre",   16,    1,   14,  9,   11,   "Convert between British gallons and litres",        "Gallon(s)",       "Litre(s)",        Scale,  4.54609 },
    { 11,  "Gallon   \035 Metre3",  17,    5,   15,  10,  1,    "Convert between British gallons and cubic metres",  "Gallon(s)",       "Cubic Metre(s)",  Scale,  0.00454609 },
};

// A kilopond is the weight of one kilogram, so the last factor is simply the pound in kilograms,
// rounded to five decimals. The first two rows are about 32.174 apart, the standard gravity in
// feet per second squared that separates a poundal from a pound force.
constexpr UnitPair ForcePairs[] = {
//    no  label                      chars  hot  row  up  down  hint                                           imperialUnit     metricUnit      mode    factor
    { 1,  "Poundal  \035 Newton",    17,    1,   5,   3,  2,    "Convert between poundals and Newtons",        "Poundal(s)",    "Newton(s)",    Scale,  0.138255 },
    { 2,  "Lb force \035 Newton",    17,    2,   6,   1,  3,    "Convert between pounds force and Newtons",    "Pounds Force",  "Newton(s)",    Scale,  4.4482 },
    { 3,  "Lb force \035 Kilopond",  19,    4,   7,   2,  1,    "Convert between pounds force and kiloponds",  "Pounds Force",  "Kilopond(s)",  Scale,  0.45359 },
};

// With two rows, Up and Down lead to the same place from either one, so both links hold the other
// row's number. The items start at screen row 7, not 5, because this category sits on the bar's
// lower line.
constexpr UnitPair PressurePairs[] = {
//    no  label                       chars  hot  row  up  down  hint                                                       imperialUnit       metricUnit        mode    factor
    { 1,  "Lb/inch2   \035 kPascal",  20,    1,   7,   2,  2,    "Convert between pounds per square inch and kiloPascals",  "Pound(s)/Inch2",  "KiloPascal(s)",  Scale,  6.895 },
    { 2,  "Atmosphere \035 kPascal",  20,    1,   8,   1,  1,    "Convert between atmospheres and kiloPascals",             "Atmosphere(s)",   "KiloPascal(s)",  Scale,  101.325 },
};

// The time unit is the same on both sides of each pair, so it cancels and the factor is that of
// the length alone: 0.0254 for inches, 0.3048 for feet and 1.609344 for miles, as in LengthPairs.
constexpr UnitPair VelocityPairs[] = {
//    no  label                       chars  hot  row  up  down  hint                                                        imperialUnit          metricUnit              mode    factor
    { 1,  "In/sec   \035 Metre/sec",  20,    1,   7,   3,  2,    "Convert between inches per second and metres per second",  "Inch(es)/second",    "Metre(s) per second",  Scale,  0.0254 },
    { 2,  "Feet/sec \035 Metre/sec",  20,    1,   8,   1,  3,    "Convert between feet per second and metres per second",    "Foot(Feet)/second",  "Metre(s) per second",  Scale,  0.3048 },
    { 3,  "Miles/hr \035 Kms/hr",     17,    1,   9,   2,  1,    "Convert between miles per hour and kilometres per hour",   "Mile(s) per hour",   "K/Metre(s) per hour",  Scale,  1.609344 },
};

// In this mode the last column is no multiplier: it is where 0 degrees Celsius lies on the metric
// scale, 0 for Celsius itself and 273.15 for Kelvin. The second label has an extra space so that K
// lines up under C, which puts its hot letter at place 7. The degree sign is written in octal
// because such an escape ends after three digits; in hexadecimal the F after it would be read as
// another digit.
constexpr UnitPair TemperaturePairs[] = {
//    no  label                chars  hot  row  up  down  hint                                                       imperialUnit   metricUnit  mode          factor
    { 1,  "\370F \035 \370C",  7,     2,   7,   2,  2,    "Convert between degrees Fahrenheit and degrees Celcius",  "Fahrenheit",  "Celcius",  Temperature,  0 },
    { 2,  "\370F \035  K",     7,     7,   8,   1,  1,    "Convert between degrees Fahrenheit and Kelvin",           "Fahrenheit",  "Kelvin",   Temperature,  273.15 },
};

// The three factors describe one unit and have to agree: 1.05506 kJ divided by 3600 gives
// 0.00029307 kWh, and divided by 4.1868 gives 0.251997 kcal. Changing the size of the BTU
// therefore means changing all three rows.
constexpr UnitPair EnergyPairs[] = {
//    no  label                 chars  hot  row  up  down  hint                                                         imperialUnit  metricUnit           mode    factor
    { 1,  "BTU \035 kWatt/hr",  14,    1,   7,   3,  2,    "Convert between British thermal units and kilowatt hours",  "B.T.U.(s)",  "Kilowatt Hour(s)",  Scale,  0.00029307 },
    { 2,  "BTU \035 kcal",      10,    2,   8,   1,  3,    "Convert between British thermal units and kilocalories",    "B.T.U.(s)",  "Kilo Calorie(s)",   Scale,  0.251997 },
    { 3,  "BTU \035 kJ",        8,     3,   9,   2,  1,    "Convert between British thermal units and kiloJoules",      "B.T.U.(s)",  "K/Joule(s)",        Scale,  1.05506 },
};

// A menu of one item links to itself, so Up and Down both name row 1. The factor is the mechanical
// horsepower, about 745.7 watts.
constexpr UnitPair PowerPairs[] = {
//    no  label             chars  hot  row  up  down  hint                                         imperialUnit   metricUnit    mode    factor
    { 1,  "HP \035 kWatt",  10,    1,   7,   1,  1,    "Convert between horsepower and kilowatts",  "Horsepower",  "Kilowatts",  Scale,  0.7457 },
};

// Miles per gallon and litres per 100 km run in opposite directions, so their product is constant
// instead of their ratio: 30 mpg is 282 / 30 = 9.4 l/100 km, and 9.4 l/100 km is 282 / 9.4 = 30
// mpg. The constant is for the British gallon, 100 * 4.54609 / 1.609344 = 282.48, rounded to a
// whole number.
constexpr UnitPair FuelUsePairs[] = {
//    no  label                chars  hot  row  up  down  hint                                                               imperialUnit           metricUnit           mode         factor
    { 1,  "MPG \035 l/100Km",  13,    1,   7,   1,  1,    "Convert between miles per gallon and litres per 100 kilometres",  "Mile(s) per Gallon",  "Litre(s)/100 Kms",  Reciprocal,  282 },
};
// The geometry follows from the pairs and must be redone when they change. The width is the
// largest chars value among them, the interior is two columns wider, and it has one line per pair:
// Area has 15 characters and 9 pairs, so it spans columns 25 to 41 and rows 5 to 13. Each pair's
// row counts up from top, and column equals left. Top is 5 under the bar's upper line and 7 under
// its lower one. The position in this table matters too, because the menu procedures below pick
// their category by index.
constexpr CategoryMenu CategoryTable[] = {
//    name            bar  width  left  top  right  bottom  column  pairs
    { "Length",       1,   13,    7,    5,   21,    14,     7,      LengthPairs },
    { "Mass",         2,   13,    14,   5,   28,    9,      14,     MassPairs },
    { "Area",         3,   15,    25,   5,   41,    13,     25,     AreaPairs },
    { "Volume",       4,   16,    37,   5,   54,    13,     37,     VolumePairs },
    { "Fluid Volume", 5,   17,    49,   5,   67,    15,     49,     FluidVolumePairs },
    { "Force",        6,   19,    54,   5,   74,    7,      54,     ForcePairs },
    { "Pressure",     7,   20,    7,    7,   28,    8,      7,      PressurePairs },
    { "Velocity",     8,   20,    12,   7,   33,    9,      12,     VelocityPairs },
    { "Temperature",  9,   7,     30,   7,   38,    8,      30,     TemperaturePairs },
    { "Energy",       10,  14,    38,   7,   53,    9,      38,     EnergyPairs },
    { "Power",        11,  10,    52,   7,   63,    7,      52,     PowerPairs },
    { "Fuel use",     12,  13,    60,   7,   74,    7,      60,     FuelUsePairs },
};
// clang-format on

}  // namespace

// The span only views the table, which has static storage, so it stays valid for the whole run.
// Its length comes from the array, so a new row in CategoryTable is seen here without another
// edit.
const std::span<const CategoryMenu> Categories{CategoryTable};

// Everything on screen comes from the category's data; nothing here depends on which category it
// is. The menu is put on the menu stack above the bar's, run in a loop, and taken off again before
// returning, so the bar's own loop finds its menu current once more.
void RunPairMenu(const CategoryMenu& category) {
  MenuBegin(PullDown, category.labelWidth, 80, 1, 25, Colour(MenuAttr), Colour(MenuHotAttr),
            Colour(MenuBarAttr), Colour(MenuBarHotAttr), Colour(HintAttr), nullptr);
  // Items are numbered by the order in which they are added. Adding them in table order makes item
  // n the pair with no equal to n, which both the up and down links and the lookup after Enter
  // depend on.
  for (const UnitPair& pair : category.pairs) {
    MenuAddItem(pair.label, pair.hint, pair.hotPos, category.column, pair.row, pair.up, pair.down);
  }
  // The window has to be open before MenuShow, since the items stand at screen positions inside it
  // and a window opened later would cover them.
  OpenWindow(false, category.left, category.top, category.right, category.bottom, Colour(MenuAttr),
             SpaceFrame, Colour(MenuFrameAttr));
  MenuShow();
  // MenuRun fills in both variables. Items count from 1, so 0 means that nothing has been chosen
  // yet.
  uint16_t itemNumber = 0;
  KeyCode key = 0;
  // Help and the dialog both return here, and the menu runs again with its window still open, so
  // several conversions can be made without reopening it. Only Esc leaves the loop, which is also
  // how a move to the neighbouring category has to arrive.
  do {
    MenuRun(itemNumber, key);
    if (key == key::F1) {
      HelpScreen();
    } else if (key == key::Enter) {
      // Item numbers start at 1 and the span at 0. The index is not checked, so this relies on
      // Enter coming only with a real item number.
      const UnitPair& pair = category.pairs[itemNumber - 1];
      ConversionDialog(pair.imperialUnit, pair.metricUnit, pair.mode, pair.factor);
    }
  } while (key != key::Esc);
  // Both steps are needed on the way out: MenuEnd drops the menu begun above, and CloseWindow
  // removes the window opened for it. Leaving the loop by any new path would have to pass through
  // here.
  MenuEnd();
  CloseWindow();
}

// The twelve procedures from here on take no arguments because BarItem::open is a plain function
// pointer that can carry no category. Each index is a fixed position in CategoryTable, so
// inserting or reordering categories there means renumbering these, and BarItems must name them in
// the same order.
void LengthMenu() {
  RunPairMenu(CategoryTable[0]);
}
void MassMenu() {
  RunPairMenu(CategoryTable[1]);
}
void AreaMenu() {
  RunPairMenu(CategoryTable[2]);
}
void VolumeMenu() {
  RunPairMenu(CategoryTable[3]);
}
void FluidVolumeMenu() {
  RunPairMenu(CategoryTable[4]);
}
void ForceMenu() {
  RunPairMenu(CategoryTable[5]);
}
// Index 6 is the first category of the bar's lower line; those before it open from the upper line.
void PressureMenu() {
  RunPairMenu(CategoryTable[6]);
}
void VelocityMenu() {
  RunPairMenu(CategoryTable[7]);
}
void TemperatureMenu() {
  RunPairMenu(CategoryTable[8]);
}
void EnergyMenu() {
  RunPairMenu(CategoryTable[9]);
}
void PowerMenu() {
  RunPairMenu(CategoryTable[10]);
}
void FuelUseMenu() {
  RunPairMenu(CategoryTable[11]);
}

}  // namespace daltrove
