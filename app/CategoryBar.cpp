// The category bar and the main loop: Enter (or a hot key) opens a category's pull-down,
// F1 the help screen, Esc ends the loop. Left and Right in a pull-down come back here
// as a pending key, and the bar moves on and opens the next category at once.

#include "app/CategoryBar.h"

#include "app/Catalogue.h"
#include "app/Help.h"
#include "app/StartUp.h"
#include "ui/Menu.h"
#include "ui/Screen.h"
#include "ui/Windows.h"

namespace daltrove {

namespace {

// clang-format off
constexpr BarItem BarItems[] = {
//    label           hot  column  row  up/down  hint                                                                               open
    { "Length",       1,   7,      3,   7,       "Miles, kilometres, metres, yards, feet, inches, centimetres, millimetres",       LengthMenu },
    { "Mass",         1,   19,     3,   8,       "Tons, tonnes, kilograms, pounds, ounces, grams",                                 MassMenu },
    { "Area",         1,   31,     3,   9,       "Square miles, k/metres, acres, hectares, metres, yards, feet, inches, c/metres", AreaMenu },
    { "Volume",       1,   42,     3,   10,      "Cubic metres, bushels, yards, feet, inches, centimetres, cups, spoons",          VolumeMenu },
    { "Fluid Volume", 1,   52,     3,   11,      "Cubic metres, gallons, quarts, pints, cups, fluid ounces, spoons, millilitres",  FluidVolumeMenu },
    { "Force",        2,   68,     3,   12,      "Newtons, pounds force, poundals, kiloponds",                                     ForceMenu },
    { "Pressure",     1,   6,      5,   1,       "Atmospheres, kiloPascals, pounds per square inch",                               PressureMenu },
    { "Velocity",     2,   17,     5,   2,       "Miles and kilometres per hour, metres, feet, inches per second",                 VelocityMenu },
    { "Temperature",  1,   28,     5,   3,       "Fahrenheit, Celsius, Kelvin",                                                    TemperatureMenu },
    { "Energy",       2,   42,     5,   4,       "British thermal units, kiloJoules, kilocalories, kilowatt hours",                EnergyMenu },
    { "Power",        3,   55,     5,   5,       "Horsepower, kilowatts",                                                          PowerMenu },
    { "Fuel use",     2,   66,     5,   6,       "Miles per gallon, litres per 100km",                                             FuelUseMenu },
};
// clang-format on

}  // namespace

const std::span<const BarItem> CategoryBarItems{BarItems};

void BuildCategoryMenu() {
  DrawFrame(true, 4, 2, 77, 6, SpaceFrame, Colour(MenuFrameAttr), Colour(MenuAttr), true);
  WriteHighlighted("~ F1 ~ Help ", 69, 23, Colour(HelpTextAttr), HighlightMarker,
                   Colour(MenuHotAttr));
  MenuBegin(Bar, 0, 80, 1, 25, Colour(MenuAttr), Colour(MenuHotAttr), Colour(MenuBarAttr),
            Colour(MenuBarHotAttr), Colour(HintAttr), nullptr);
  for (const BarItem& item : BarItems) {
    MenuAddItem(item.label, item.hint, item.hotPos, item.column, item.row, item.upDown,
                item.upDown);
  }
  MenuShow();
}

void RunCategoryMenu() {
  uint16_t itemNumber = 0;
  KeyCode key = 0;
  do {
    MenuRun(itemNumber, key);
    if (key == key::F1) {
      HelpScreen();
    } else if (key == key::Enter) {
      BarItems[itemNumber - 1].open();
    }
  } while (key != key::Esc);
}

}  // namespace daltrove
