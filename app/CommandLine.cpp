// The executables' own arguments, their answers, and the command tail.

#include "app/CommandLine.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/StartUp.h"
#include "platform/Cp437.h"
#include "platform/Machine.h"
#include "ui/Text.h"

namespace daltrove {

// DALTROVE_VERSION must expand to a string, because VersionText appends this after the program's
// name and a space.
const char* const DaltroveVersion = DALTROVE_VERSION;

namespace {

// One value for each row of OptionTable and one case in the switch of ReadArguments; a new option
// needs all three.
enum class Option : uint8_t { Help, Version, Convert, List, ValueOnly, Font, Scale, Aspect };

// One long option.
struct OptionRow {
  const char* name;  // after "--"
  bool takesValue;   // --name VALUE or --name=VALUE
  bool windowOnly;   // daltrove-window's alone
  Option option;
};

// clang-format off
constexpr OptionRow OptionTable[] = {
//    name          value  window  option
    { "help",       false, false,  Option::Help },
    { "version",    false, false,  Option::Version },
    { "convert",    true,  false,  Option::Convert },
    { "list",       false, false,  Option::List },
    { "value-only", false, false,  Option::ValueOnly },
    { "font",       true,  true,   Option::Font },
    { "scale",      true,  true,   Option::Scale },
    { "aspect",     true,  true,   Option::Aspect },
};
// clang-format on

constexpr std::string_view Usage =
    R"(Converts values between imperial and metric units, full screen, in the 80x25
text screen of an emulated IBM PC.

Switches, anywhere in the arguments and in either case (/s/b works):
  /S           sound effects through the emulated PC speaker
  /B           black-and-white colours
  /C           wait for the display's retrace before each screen write, as on
               an old CGA

Options:
  --convert VALUE FROM TO
               convert VALUE from the unit FROM to the unit TO of one of the
               catalogue's pairs, as the dialog does, and print the result with
               its unit; VALUE - converts each line of standard input; a unit by
               its name in the dialog (Inch(es)) or a plain word (inch, cm)
  --value-only with --convert: print the number alone
  --list       print the catalogue's pairs, one a line, tab-separated: category,
               imperial unit, metric unit, how it converts
  -h, --help   print this usage
  --version    print the version and the licence
  --           the end of the options: what follows is read for switches only
)";

// The raw string opens with a line break, which gives the blank line between sections when
// UsageText joins them. The sections after it do the same.
constexpr std::string_view Keys = R"(
Keys:
  F1           help everywhere; F1 on the help screen shows About
  Esc          go back; on the category bar, leave the program
  Enter        choose the highlighted item; convert the value typed
  hot keys     the highlighted letter of a menu item chooses it
  arrows       move in menus; Left and Right walk from one pull-down to the next
  Home End PgUp PgDn
               the first or last item of a menu
  BackSpace Del
               delete the last character typed, or the whole entry
  F10          recall the last result into the entry line
)";

constexpr std::string_view Sound = R"(
Sound: /S plays through the computer's audio output with SDL2, which is loaded
only then (SDL_AUDIODRIVER picks a driver); with no audio device, on the Linux
console its own tone, elsewhere silence.
)";

constexpr std::string_view ExitStatus = R"(
Exit status: 0 after Esc on the category bar or the window's close button, or
once answered; 1 when the program cannot start or cannot write its answer; 2
for wrong arguments, a unit or value that --convert cannot take, or a font that
will not do; after an error screen, the error's code (230, 231 or 236 when
memory runs out).
)";

// Window-only options are hidden from the other executable altogether, so there --font is reported
// as unrecognized rather than as unsuitable.
bool Offered(const OptionRow& row, Executable executable) {
  return !row.windowOnly || executable == Executable::Window;
}

// The option a name after "--" stands for: its exact name, else the only one it begins;
// null and the mistake when there is none or more than one.
const OptionRow* FindOption(Executable executable, std::string_view name, std::string_view argument,
                            std::string& mistake) {
  // The pointers lead into the static OptionTable, so the one returned stays valid after this
  // vector is gone.
  std::vector<const OptionRow*> beginning;
  for (const OptionRow& row : OptionTable) {
    if (!Offered(row, executable)) continue;
    std::string_view full = row.name;
    // An exact name wins at once, whatever else it may begin, so a longer option added later
    // cannot make an existing full name ambiguous.
    if (full == name) return &row;
    // When the typed name is longer than the row's, substr simply gives the whole row name and the
    // comparison fails. With these rows --ve means version, while --v also fits value-only and is
    // ambiguous. An empty name, as in --=x, begins every row offered.
    if (full.substr(0, name.size()) == name) beginning.push_back(&row);
  }
  if (beginning.size() == 1) return beginning.front();
  if (beginning.empty()) {
    mistake = "unrecognized option '" + std::string(argument) + "'";
  } else {
    mistake = "option '--" + std::string(name) + "' is ambiguous; possibilities:";
    for (const OptionRow* row : beginning) mistake += " '--" + std::string(row->name) + "'";
  }
  return nullptr;
}

// Only an exact match counts, unlike option names, which may be shortened. On success chosen is
// the position in choices, so callers depend on the order of the list they pass; on failure it is
// left alone and mistake lists the valid words.
bool TakeChoice(std::string_view option, std::string_view value,
                std::initializer_list<std::string_view> choices, int& chosen,
                std::string& mistake) {
  int i = 0;
  for (std::string_view choice : choices) {
    if (value == choice) {
      chosen = i;
      return true;
    }
    ++i;
  }
  mistake = "invalid argument '" + std::string(value) + "' for '--" + std::string(option) +
            "'; valid arguments are";
  i = 0;
  for (std::string_view choice : choices) {
    mistake += (i++ == 0 ? " '" : " and '") + std::string(choice) + "'";
  }
  return false;
}

// Starts from fresh Arguments, so nothing read before the mistake reaches the caller.
Arguments Mistaken(std::string mistake) {
  Arguments read;
  read.request = HostRequest::Mistake;
  read.mistake = std::move(mistake);
  return read;
}

}  // namespace

const char* ProgramName(Executable executable) {
  return executable == Executable::Window ? "daltrove-window" : "daltrove";
}

// One pass from left to right. Help, version and the first mistake return at once, so whatever
// stands after them is never examined. Convert and list are only noted, because whether they go
// together, and with how many operands, is known only at the end.
Arguments ReadArguments(Executable executable, const std::vector<std::string>& arguments) {
  Arguments read;
  bool convert = false;
  bool list = false;
  bool optionsEnded = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // A lone - is too short to be an option and counts as an operand, as do switches such as /S,
    // which start with a slash.
    if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
      read.operands.push_back(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    if (argument[1] != '-') {
      // Short options: -h alone is known, and may repeat.
      for (size_t k = 1; k < argument.size(); ++k) {
        if (argument[k] != 'h')
          return Mistaken("invalid option -- '" + std::string(1, argument[k]) + "'");
      }
      read.request = HostRequest::Help;
      return read;
    }
    // The views point into the caller's string, which stays unchanged during the call. Without an
    // equals sign the position is npos, and the name becomes the whole body.
    std::string_view body = std::string_view(argument).substr(2);
    size_t equals = body.find('=');
    std::string_view name = body.substr(0, equals);
    std::string mistake;
    const OptionRow* row = FindOption(executable, name, argument, mistake);
    if (row == nullptr) return Mistaken(mistake);
    std::string value;
    if (row->takesValue) {
      // Testing for the sign rather than for an empty value keeps --font= apart from a --font with
      // nothing after it.
      if (equals != std::string_view::npos) {
        value = body.substr(equals + 1);
      } else if (i + 1 < arguments.size()) {
        // The next argument is taken whatever it looks like, so --convert -40 reads a negative
        // number and --convert - the standard input sign. Advancing i keeps it from being read
        // again as an option or operand.
        value = arguments[++i];
      } else {
        return Mistaken("option '--" + std::string(row->name) + "' requires an argument");
      }
    } else if (equals != std::string_view::npos) {
      return Mistaken("option '--" + std::string(row->name) + "' doesn't allow an argument");
    }
    int chosen = 0;
    switch (row->option) {
      case Option::Help:
        read.request = HostRequest::Help;
        return read;
      case Option::Version:
        read.request = HostRequest::Version;
        return read;
      case Option::Convert:
        convert = true;
        // A repeated option overwrites the earlier value, so the last one counts.
        read.value = value;
        break;
      case Option::List:
        list = true;
        break;
      case Option::ValueOnly:
        read.valueOnly = true;
        break;
      case Option::Font:
        // An empty name is no file either.
        if (value.empty()) return Mistaken("--font needs a PSF font file");
        read.fontPath = value;
        break;
      case Option::Scale:
        if (!TakeChoice("scale", value, {"whole", "fill"}, chosen, mistake))
          return Mistaken(mistake);
        read.fit.scaling = chosen == 0 ? Scaling::Whole : Scaling::Fill;
        break;
      case Option::Aspect:
        if (!TakeChoice("aspect", value, {"square", "4:3"}, chosen, mistake))
          return Mistaken(mistake);
        read.fit.aspect = chosen == 0 ? Aspect::Square : Aspect::Monitor;
        break;
    }
  }
  if (convert && list) return Mistaken("--convert and --list cannot be used together");
  if (read.valueOnly && !convert) return Mistaken("--value-only goes with --convert");
  if (convert) {
    // The value has already been taken by the option itself, so exactly two operands must remain.
    // A switch such as /S would count as one of them.
    if (read.operands.size() != 2)
      return Mistaken("--convert takes a value and two units: --convert VALUE FROM TO");
    read.request = HostRequest::Convert;
  } else if (list) {
    if (!read.operands.empty()) return Mistaken("--list takes no other arguments");
    read.request = HostRequest::List;
  }
  return read;
}

// Each argument gets a space in front, the first included: /S and /B give " /S /B". No arguments
// give an empty tail, and anything beyond CommandTailChars is cut off.
std::string CommandTail(const std::vector<std::string>& arguments) {
  std::string tail;
  for (const std::string& argument : arguments) {
    tail += ' ';
    tail += argument;
  }
  if (tail.size() > CommandTailChars) tail.resize(CommandTailChars);
  return tail;
}

// SubstringPos gives 0 when nothing is found. Searching the whole tail in upper case finds the
// switch in any case and also when run together, as in /b/s.
bool WantsSound(const std::string& tail) {
  return SubstringPos("/S", UpperCase(tail)) != 0;
}

namespace {

void AppendByteEscape(std::string& out, uint8_t byte) {
  constexpr char Hex[] = "0123456789ABCDEF";
  out += "\\x";
  out += Hex[byte >> 4];
  out += Hex[byte & 0x0F];
}

// A character UTF-8 may not encode, or not in so many bytes.
bool Forbidden(char32_t codePoint, size_t length) {
  // The smallest code point that needs each length, indexed by length from 1 to 4; index 0 is only
  // filler. The bytes C0 AF would decode to 0x2F in two bytes, below 0x80, so they are refused as
  // an overlong form. Surrogates and values above 0x10FFFF are no valid characters either.
  constexpr char32_t Least[] = {0, 0, 0x80, 0x800, 0x10000};
  return codePoint < Least[length] || (codePoint >= 0xD800 && codePoint <= 0xDFFF) ||
         codePoint > 0x10FFFF;
}

}  // namespace

std::string ShownInMessage(std::string_view text) {
  std::string shown;
  size_t at = 0;
  while (at < text.size()) {
    Utf8Step step = DecodeUtf8(text, at);
    // A byte that starts no valid character is escaped alone and decoding resumes at the very next
    // one, so good text after it is still shown as typed.
    if (step.kind != Utf8Step::CodePoint || Forbidden(step.codePoint, step.length)) {
      AppendByteEscape(shown, static_cast<uint8_t>(text[at]));
      ++at;
      continue;
    }
    char32_t c = step.codePoint;
    // Doubling the backslash keeps a typed \x9B distinct from the escape written for a raw byte.
    if (c == '\\') {
      shown += "\\\\";
    } else if (c == '\n') {
      shown += "\\n";
    } else if (c == '\t') {
      shown += "\\t";
    } else if (c == '\r') {
      shown += "\\r";
    } else if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
      // Control characters, including those from 0x80 to 0x9F that take two bytes in UTF-8, are
      // written byte by byte, so they cannot act on the terminal. Code point 0x9B appears as
      // \xC2\x9B.
      for (size_t k = 0; k < step.length; ++k)
        AppendByteEscape(shown, static_cast<uint8_t>(text[at + k]));
    } else {
      shown.append(text.substr(at, step.length));
    }
    at += step.length;
  }
  return shown;
}

std::string UsageText(Executable executable, std::string_view hostLines) {
  std::string program = ProgramName(executable);
  std::string text = "Usage: " + program;
  if (executable == Executable::Window) {
    text += " [--font FILE] [--scale MODE] [--aspect SHAPE]\n";
    // Pads to the end of the program's name, 7 + 15 = 22 columns for daltrove-window, so the
    // switches line up under the options above.
    text += std::string(std::string_view("Usage: ").size() + program.size(), ' ');
  }
  std::string indent = "       " + program;
  text += " [/S] [/B] [/C]\n";
  text += indent + " --convert VALUE FROM TO [--value-only]\n";
  text += indent + " --list\n";
  text += indent + " --help | --version\n\n";
  text += Usage;
  text += Keys;
  text += hostLines;
  text += Sound;
  text += ExitStatus;
  return text;
}

std::string VersionText(Executable executable) {
  std::string text = ProgramName(executable);
  text += ' ';
  text += DaltroveVersion;
  text +=
      "\nCopyright (C) 2026 the Daltrove authors\n"
      "License MIT: the MIT License <https://opensource.org/license/mit>\n"
      "This is free software: you are free to change and redistribute it.\n"
      "There is NO WARRANTY, to the extent permitted by law.\n";
  return text;
}

int Answer(Executable executable, std::string_view text) {
  errno = 0;
  bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  // The flush comes first in the condition so that it runs even after a short write. Output is
  // buffered, and a full disk may show up only here.
  if (std::fflush(stdout) == 0 && written && std::ferror(stdout) == 0) return 0;
  // Saved before fprintf, which may change errno itself. If it is still 0, the message gives no
  // reason.
  int error = errno;
  std::fprintf(stderr, "%s: write error%s%s\n", ProgramName(executable), error != 0 ? ": " : "",
               error != 0 ? std::strerror(error) : "");
  return 1;
}

int ReportMistake(Executable executable, std::string_view mistake) {
  const char* program = ProgramName(executable);
  // The mistake quotes what was typed: shown escaped, so it stays one line.
  std::string shown = ShownInMessage(mistake);
  // The status is returned rather than acted on, so the caller decides when to exit.
  std::fprintf(stderr, "%s: %s; try '%s --help'\n", program, shown.c_str(), program);
  return UsageStatus;
}

}  // namespace daltrove
