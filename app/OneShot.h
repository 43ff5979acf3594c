// Daltrove for scripts: one value (or a value a line) converted by a pair of the catalogue,
// through the dialog's own entry rule, conversion and number text, so that the answer is
// the dialog's to the digit; and the catalogue listed. Neither touches the terminal.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"

namespace daltrove {

// From app/Catalogue.h and app/Dialog.h, which the executables' entries need not see.
struct CategoryMenu;
struct UnitPair;
struct ConversionPair;
enum ConversionDirection : uint8_t;

// Whether a word someone typed names the unit of name: the same words in any case, a word's
// "(es)" or "(s)" ending there or not ("inch", "inches" and "Inch(es)" for "Inch(es)"), a
// word followed by another in brackets read as either ("foot" or "feet" for "Foot(Feet)"),
// a plural "s" taken or left on any word ("kilowatt" for "Kilowatts"), a leading degree
// sign there or not.
bool UnitWordMatches(std::string_view word, std::string_view name);

// A pair of the catalogue and the way a value goes through it.
struct PairChoice {
  const CategoryMenu* category;
  const UnitPair* pair;
  ConversionDirection direction;
};

// The one pair whose units from and to name, either way round, each by the dialog's name
// or the short one in the pair's menu label ("cm"); or nothing, and in problem one line
// on what is wrong: a unit that names none, with the names it could mean, two units that
// no pair joins, or the pairs that both could be.
std::optional<PairChoice> FindPair(std::string_view from, std::string_view to,
                                   std::string& problem);

// The dialog's answer to text in the pair's direction: the result row as it shows it
// ("30.48 Centimetre(s)"), or its number alone; nothing, and the problem, when the entry
// field would not take the text or the conversion would end the program.
std::optional<std::string> ConvertedText(const ConversionPair& pair, ConversionDirection direction,
                                         std::string_view text, bool valueOnly,
                                         std::string& problem);

// For --list: a line for each pair in bar and menu order, tab-separated: category,
// imperial unit, metric unit, how a value converts.
std::vector<std::string> CatalogueLines();

// Where the one-shot modes read and write, a line at a time.
struct OneShotIo {
  std::function<bool(std::string& line)> readLine;  // false at the end of the input
  // false, and why, when the line could not be written
  std::function<bool(std::string_view line, std::string& reason)> writeLine;
  std::function<void(std::string_view line)> complain;  // a line for standard error
};

// The process's standard input, output and error: each line written out at once.
OneShotIo StandardIo();

// --convert or --list as the arguments ask: the exit status (0; UsageStatus for a unit
// or value that will not do; 1 when the answer cannot be written).
int RunOneShot(Executable executable, const Arguments& arguments, const OneShotIo& io);

}  // namespace daltrove
