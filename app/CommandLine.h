// What an executable does with its arguments before the emulated PC starts. Options are
// read as getopt_long reads long options (--name VALUE or --name=VALUE, a name cut short
// to any unique beginning, "--" ending them); -h is --help. --help and --version answer at
// once; --convert and --list answer for scripts without the full-screen program; every
// other argument goes, as DOS stores it, into the program prefix's command tail, in which
// the program finds its switches.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/PictureLayout.h"

namespace daltrove {

extern const char* const DaltroveVersion;  // the version the build was given

// The executable that reads the arguments: the window has options of its own.
enum class Executable : uint8_t {
  Terminal,  // daltrove
  Window,    // daltrove-window
};

enum class HostRequest : uint8_t {
  Run,      // start the program
  Help,     // print the usage and end
  Version,  // print the name, version, copyright and licence, and end
  Convert,  // convert a value (or each line of standard input) and print the result
  List,     // print the catalogue's pairs
  Mistake,  // the arguments are wrong: say how and end with UsageStatus
};

constexpr int UsageStatus = 2;  // wrong arguments, a unit or value --convert cannot take

struct Arguments {
  HostRequest request = HostRequest::Run;
  std::string mistake;                // Mistake: what is wrong, one line without the name
  std::vector<std::string> operands;  // Run: the words of the command tail; Convert: FROM, TO
  std::string value;                  // Convert: VALUE; "-" for each line of standard input
  bool valueOnly = false;             // Convert: the number alone, without its unit
  std::string fontPath;               // the window's --font; empty: the VGA font
  Fit fit;                            // the window's --scale and --aspect
};

// The executable's name, as its messages begin.
const char* ProgramName(Executable executable);

// The arguments after the program's name. The first of --help, -h or --version decides,
// unless a mistake comes before it; then the options given are checked together.
Arguments ReadArguments(Executable executable, const std::vector<std::string>& arguments);

// As DOS stores it: a space, then the arguments separated by single spaces, cut to the
// program prefix's CommandTailChars.
std::string CommandTail(const std::vector<std::string>& arguments);
// The program will play sound (/S anywhere in the tail, either case), so a speaker is due.
bool WantsSound(const std::string& tail);

// A text from outside (a file name, say) as a one-line message shows it: control
// characters, C1 ones included, and bytes that are not UTF-8 as escapes (\n, \t, \r,
// \xHH for each byte), a backslash doubled; everything else as it is. The line stays one
// line, and the terminal it is shown on finds no command in it.
std::string ShownInMessage(std::string_view text);

// The usage of an executable: its ways of being run, the switches, the options, the keys,
// then hostLines, what is that host's own (its options, its keys, its environment), and
// where sound comes from.
std::string UsageText(Executable executable, std::string_view hostLines);
// The version line, then the copyright and the licence, as GNU's coding standards ask.
std::string VersionText(Executable executable);

// Writes text to standard output and makes sure it got there: 0, or, when it could not be
// written, one line on standard error and 1.
int Answer(Executable executable, std::string_view text);
// Says on standard error what is wrong with the arguments, and how to see the usage;
// gives UsageStatus.
int ReportMistake(Executable executable, std::string_view mistake);

}  // namespace daltrove
