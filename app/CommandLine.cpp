// The executables' own arguments, their answers, and the command tail.

#include "app/CommandLine.h"

#include "app/StartUp.h"
#include "platform/Cp437.h"
#include "platform/Machine.h"
#include "ui/Text.h"

namespace daltrove {

const char* const DaltroveVersion = DALTROVE_VERSION;

namespace {

constexpr std::string_view Usage =
    R"(Converts values between imperial and metric units, full screen, in the 80x25
text screen of an emulated IBM PC.

Switches, anywhere in the arguments and in either case (/s/b works):
  /S           sound effects through the emulated PC speaker
  /B           black-and-white colours
  /C           wait for the display's retrace before each screen write, as on
               an old CGA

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

Sound: /S plays through the computer's audio output with SDL2, which is loaded
only then (SDL_AUDIODRIVER picks a driver); with no audio device, on the Linux
console its own tone, elsewhere silence.
)";

}  // namespace

HostRequest HostRequestOf(const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments) {
    if (argument == "--help" || argument == "-h") return HostRequest::Help;
    if (argument == "--version") return HostRequest::Version;
  }
  return HostRequest::Run;
}

std::string CommandTail(const std::vector<std::string>& arguments) {
  std::string tail;
  for (const std::string& argument : arguments) {
    tail += ' ';
    tail += argument;
  }
  if (tail.size() > CommandTailChars) tail.resize(CommandTailChars);
  return tail;
}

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
    if (step.kind != Utf8Step::CodePoint || Forbidden(step.codePoint, step.length)) {
      AppendByteEscape(shown, static_cast<uint8_t>(text[at]));
      ++at;
      continue;
    }
    char32_t c = step.codePoint;
    if (c == '\\') {
      shown += "\\\\";
    } else if (c == '\n') {
      shown += "\\n";
    } else if (c == '\t') {
      shown += "\\t";
    } else if (c == '\r') {
      shown += "\\r";
    } else if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
      for (size_t k = 0; k < step.length; ++k)
        AppendByteEscape(shown, static_cast<uint8_t>(text[at + k]));
    } else {
      shown.append(text.substr(at, step.length));
    }
    at += step.length;
  }
  return shown;
}

std::string UsageText(std::string_view program, std::string_view options,
                      std::string_view hostLines) {
  std::string text = "Usage: ";
  text += program;
  text += options;
  text += " [/S] [/B] [/C]\n       ";
  text += program;
  text += " --help | --version\n\n";
  text += Usage;
  text += hostLines;
  text +=
      "\nExit status: 0 after Esc on the category bar; after an error screen, the\n"
      "error's code; 1 when the program cannot start.\n";
  return text;
}

std::string VersionText(std::string_view program) {
  std::string text(program);
  text += ' ';
  text += DaltroveVersion;
  text += '\n';
  return text;
}

}  // namespace daltrove
