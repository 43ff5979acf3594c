// The one-shot modes: unit words matched against the catalogue's names, the pair they
// pick, the dialog's answer for each value, and the catalogue as lines.

#include "app/OneShot.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "app/Catalogue.h"
#include "app/Dialog.h"
#include "platform/Cp437.h"
#include "ui/Faults.h"

namespace daltrove {

namespace {

constexpr std::string_view DegreeSign = "\xC2\xB0";  // in UTF-8, as a command line has it
constexpr char LabelArrow = '\035';                  // between a menu label's two units

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& ch : lower) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  return lower;
}

// Runs of spaces as one, none at either end.
std::string Tidy(std::string_view text) {
  std::string tidy;
  for (char ch : text) {
    if (ch == ' ' && (tidy.empty() || tidy.back() == ' ')) continue;
    tidy += ch;
  }
  while (!tidy.empty() && tidy.back() == ' ') tidy.pop_back();
  return tidy;
}

// Every spelling of a name in lower case with its brackets resolved: "inch(es)" is "inch"
// or "inches", "foot(feet)" is "foot" or "feet"; a leading degree sign there or not.
std::vector<std::string> Spellings(std::string_view name) {
  std::string lower = Lower(name);
  std::vector<std::string> spellings{""};
  size_t i = 0;
  while (i < lower.size()) {
    size_t close = lower[i] == '(' ? lower.find(')', i) : std::string::npos;
    if (close == std::string::npos) {
      for (std::string& spelling : spellings) spelling += lower[i];
      ++i;
      continue;
    }
    std::string inside = lower.substr(i + 1, close - i - 1);
    std::vector<std::string> next;
    for (const std::string& spelling : spellings) {
      next.push_back(spelling);
      if (inside == "s" || inside == "es") {
        next.push_back(spelling + inside);
      } else {
        // Another word for the one before the brackets.
        size_t space = spelling.find_last_of(" /");
        size_t start = space == std::string::npos ? 0 : space + 1;
        next.push_back(spelling.substr(0, start) + inside);
      }
    }
    spellings = std::move(next);
    i = close + 1;
  }
  size_t count = spellings.size();
  for (size_t k = 0; k < count; ++k) {
    if (spellings[k].rfind(DegreeSign, 0) == 0)
      spellings.push_back(spellings[k].substr(DegreeSign.size()));
  }
  for (std::string& spelling : spellings) spelling = Tidy(spelling);
  return spellings;
}

// The words of a spelling and what stands between them (a space or '/').
struct Words {
  std::vector<std::string> words;
  std::string between;
};

Words Split(std::string_view spelling) {
  Words split{{""}, ""};
  for (char ch : spelling) {
    if (ch == ' ' || ch == '/') {
      split.words.emplace_back();
      split.between += ch;
    } else {
      split.words.back() += ch;
    }
  }
  return split;
}

bool SameWord(const std::string& a, const std::string& b) {
  if (a == b) return true;
  if (a.empty() || b.empty()) return false;
  return (a.size() == b.size() + 1 && a.back() == 's' && a.compare(0, b.size(), b) == 0) ||
         (b.size() == a.size() + 1 && b.back() == 's' && b.compare(0, a.size(), a) == 0);
}

bool SameSpelling(const std::string& a, const std::string& b) {
  Words x = Split(a);
  Words y = Split(b);
  if (x.between != y.between) return false;
  for (size_t i = 0; i < x.words.size(); ++i) {
    if (!SameWord(x.words[i], y.words[i])) return false;
  }
  return true;
}

size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// Close enough to be what was meant: a beginning of three letters or more, or a slip of
// two letters in a word of five or more, of one in a shorter word (a name of one letter
// is too short for it).
bool CouldMean(std::string_view word, std::string_view name) {
  std::string typed = Tidy(Lower(word));
  size_t slips = typed.size() >= 5 ? 2 : 1;
  for (const std::string& spelling : Spellings(name)) {
    if (typed.size() >= 3 && spelling.rfind(typed, 0) == 0) return true;
    if (spelling.size() >= 2 && EditDistance(typed, spelling) <= slips) return true;
  }
  return false;
}

// One side of a menu label ("Inch \035 cm": "Inch" or "cm"), in UTF-8.
std::string LabelSide(const char* label, bool imperial) {
  std::string_view text = label;
  size_t arrow = text.find(LabelArrow);
  std::string_view side = imperial ? text.substr(0, arrow) : text.substr(arrow + 1);
  std::string utf8;
  for (char ch : side) AppendUtf8(utf8, Cp437ToUnicode[static_cast<uint8_t>(ch)]);
  return Tidy(utf8);
}

// A unit of a pair: the name the dialog shows, and the names it answers to.
struct Unit {
  std::string shown;  // the dialog's name, as cut there
  std::string label;  // its short name in the pair's menu label
};

Unit UnitOf(const UnitPair& pair, bool imperial) {
  ConversionPair held = DialogPair(pair.imperialUnit, pair.metricUnit, pair.mode, pair.factor);
  return {imperial ? held.imperialUnit : held.metricUnit, LabelSide(pair.label, imperial)};
}

bool Names(std::string_view word, const Unit& unit) {
  return UnitWordMatches(word, unit.shown) || UnitWordMatches(word, unit.label);
}

void AddOnce(std::vector<std::string>& list, const std::string& item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

std::string Joined(const std::vector<std::string>& items, std::string_view last) {
  std::string text;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += i + 1 == items.size() ? last : std::string_view(", ");
    text += items[i];
  }
  return text;
}

// The names a word matches, or, when it matches none, those it could mean.
std::vector<std::string> NamesOf(std::string_view word, bool matching) {
  std::vector<std::string> found;
  for (const CategoryMenu& category : Categories) {
    for (const UnitPair& pair : category.pairs) {
      for (bool imperial : {true, false}) {
        Unit unit = UnitOf(pair, imperial);
        bool hit = matching ? Names(word, unit)
                            : CouldMean(word, unit.shown) || CouldMean(word, unit.label);
        if (hit) AddOnce(found, unit.shown);
      }
    }
  }
  return found;
}

std::string UnknownUnit(std::string_view word) {
  std::string problem = "unknown unit '" + std::string(word) + "'";
  std::vector<std::string> close = NamesOf(word, false);
  if (close.empty()) return problem + "; --list shows the units";
  return problem + "; it could mean " + Joined(close, " or ");
}

// The units that a unit of these names converts to.
std::vector<std::string> PartnersOf(const std::vector<std::string>& names) {
  std::vector<std::string> partners;
  for (const CategoryMenu& category : Categories) {
    for (const UnitPair& pair : category.pairs) {
      Unit imperial = UnitOf(pair, true);
      Unit metric = UnitOf(pair, false);
      for (const std::string& name : names) {
        if (name == imperial.shown) AddOnce(partners, metric.shown);
        if (name == metric.shown) AddOnce(partners, imperial.shown);
      }
    }
  }
  return partners;
}

// The shortest decimal that reads back as x.
std::string Decimal(double x) {
  char text[64];
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, x);
    if (std::strtod(text, nullptr) == x) break;
  }
  return text;
}

std::string HowItConverts(const UnitPair& pair) {
  std::string factor = Decimal(pair.factor);
  switch (pair.mode) {
    case Scale:
      return "metric = imperial * " + factor;
    case Temperature:
      return "metric = (imperial - 32) * 5 / 9" + (pair.factor == 0 ? "" : " + " + factor);
    case Reciprocal:
      return "metric = " + factor + " / imperial; imperial = " + factor + " / metric";
  }
  return "";
}

}  // namespace

bool UnitWordMatches(std::string_view word, std::string_view name) {
  std::vector<std::string> typed = Spellings(word);
  std::vector<std::string> named = Spellings(name);
  for (const std::string& a : typed) {
    if (a.empty()) continue;
    for (const std::string& b : named) {
      if (SameSpelling(a, b)) return true;
    }
  }
  return false;
}

std::optional<PairChoice> FindPair(std::string_view from, std::string_view to,
                                   std::string& problem) {
  std::vector<PairChoice> found;
  for (const CategoryMenu& category : Categories) {
    for (const UnitPair& pair : category.pairs) {
      Unit imperial = UnitOf(pair, true);
      Unit metric = UnitOf(pair, false);
      if (Names(from, imperial) && Names(to, metric))
        found.push_back({&category, &pair, ImperialToMetric});
      if (Names(from, metric) && Names(to, imperial))
        found.push_back({&category, &pair, MetricToImperial});
    }
  }
  if (found.size() == 1) return found.front();
  if (found.size() > 1) {
    std::vector<std::string> pairs;
    for (const PairChoice& choice : found) {
      bool toMetric = choice.direction == ImperialToMetric;
      Unit a = UnitOf(*choice.pair, toMetric);
      Unit b = UnitOf(*choice.pair, !toMetric);
      pairs.push_back(a.shown + " to " + b.shown + " (" + choice.category->name + ")");
    }
    problem = "'" + std::string(from) + "' to '" + std::string(to) + "' could be " +
              Joined(pairs, " or ");
    return std::nullopt;
  }
  std::vector<std::string> fromNames = NamesOf(from, true);
  std::vector<std::string> toNames = NamesOf(to, true);
  if (fromNames.empty()) {
    problem = UnknownUnit(from);
  } else if (toNames.empty()) {
    problem = UnknownUnit(to);
  } else {
    problem = "no pair converts " + Joined(fromNames, " or ") + " to " + Joined(toNames, " or ") +
              "; " + Joined(fromNames, " or ") +
              (fromNames.size() == 1 ? " converts to " : " convert to ") +
              Joined(PartnersOf(fromNames), " or ");
  }
  return std::nullopt;
}

std::optional<std::string> ConvertedText(const ConversionPair& pair, ConversionDirection direction,
                                         std::string_view text, bool valueOnly,
                                         std::string& problem) {
  std::optional<Real> value = EntryValue(text);
  if (!value) {
    problem = "'" + std::string(text) + "' is not a value the dialog takes: at most " +
              std::to_string(FieldWidth) + " of the characters " + std::string(NumberChars) +
              " that make a number";
    return std::nullopt;
  }
  Conversion conversion = Convert(pair, direction, *value);
  if (conversion.fault != 0) {
    problem =
        "'" + std::string(text) + "': " + FaultMessage(static_cast<int16_t>(conversion.fault));
    return std::nullopt;
  }
  if (valueOnly) return FormatNumber(conversion.value);
  return ValueText(conversion.value, ToUnitOf(pair, direction));
}

std::vector<std::string> CatalogueLines() {
  std::vector<std::string> lines;
  for (const CategoryMenu& category : Categories) {
    for (const UnitPair& pair : category.pairs) {
      lines.push_back(std::string(category.name) + "\t" + UnitOf(pair, true).shown + "\t" +
                      UnitOf(pair, false).shown + "\t" + HowItConverts(pair));
    }
  }
  return lines;
}

namespace {

// One line of standard input without its '\n', as std::getline reads one; through stdio,
// for the iostreams would bring the C++ locale machinery into the terminal's executable.
bool ReadStandardLine(std::string& line) {
  line.clear();
  bool any = false;
  for (int c; (c = std::getc(stdin)) != EOF;) {
    any = true;
    if (c == '\n') return true;
    line += static_cast<char>(c);
  }
  return any;
}

}  // namespace

OneShotIo StandardIo() {
  return {ReadStandardLine,
          [](std::string_view line, std::string& reason) {
            errno = 0;
            bool written = std::fwrite(line.data(), 1, line.size(), stdout) == line.size() &&
                           std::fputc('\n', stdout) != EOF;
            if (std::fflush(stdout) == 0 && written) return true;
            reason = errno != 0 ? std::strerror(errno) : "the output failed";
            return false;
          },
          [](std::string_view line) {
            // The line names what was typed: shown escaped, so it stays one line and the
            // terminal finds no command in it.
            std::string shown = ShownInMessage(line);
            std::fprintf(stderr, "%s\n", shown.c_str());
          }};
}

int RunOneShot(Executable executable, const Arguments& arguments, const OneShotIo& io) {
  std::string program = ProgramName(executable);
  try {
    std::string reason;
    auto write = [&](std::string_view line) {
      if (io.writeLine(line, reason)) return true;
      io.complain(program + ": write error: " + reason);
      return false;
    };
    if (arguments.request == HostRequest::List) {
      for (const std::string& line : CatalogueLines()) {
        if (!write(line)) return 1;
      }
      return 0;
    }
    std::string problem;
    std::optional<PairChoice> choice =
        FindPair(arguments.operands[0], arguments.operands[1], problem);
    if (!choice) {
      io.complain(program + ": " + problem);
      return UsageStatus;
    }
    const UnitPair& unitPair = *choice->pair;
    ConversionPair pair =
        DialogPair(unitPair.imperialUnit, unitPair.metricUnit, unitPair.mode, unitPair.factor);
    if (arguments.value != "-") {
      std::optional<std::string> answer =
          ConvertedText(pair, choice->direction, arguments.value, arguments.valueOnly, problem);
      if (!answer) {
        io.complain(program + ": " + problem);
        return UsageStatus;
      }
      return write(*answer) ? 0 : 1;
    }
    std::string line;
    for (int number = 1; io.readLine(line); ++number) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      std::optional<std::string> answer =
          ConvertedText(pair, choice->direction, line, arguments.valueOnly, problem);
      if (!answer) {
        io.complain(program + ": line " + std::to_string(number) + ": " + problem);
        return UsageStatus;
      }
      if (!write(*answer)) return 1;
    }
    return 0;
  } catch (const std::bad_alloc&) {
    io.complain(program + ": not enough memory");
    return 1;
  }
}

}  // namespace daltrove
