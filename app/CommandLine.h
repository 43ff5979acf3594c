// What an executable does with its arguments before the emulated PC starts: --help and
// -h print the usage and --version the name and version, wherever they stand; every
// other argument goes, as DOS stores it, into the program prefix's command tail, in which
// the program finds its switches.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace daltrove {

extern const char* const DaltroveVersion;  // the version the build was given

enum class HostRequest : uint8_t {
  Run,      // start the program
  Help,     // print the usage and end
  Version,  // print the name and version and end
};

// The first --help, -h or --version among the arguments decides; else Run.
HostRequest HostRequestOf(const std::vector<std::string>& arguments);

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

// The usage of an executable: the switches, the keys, where sound comes from, and
// hostLines, what is that host's own (its options, its environment).
std::string UsageText(std::string_view program, std::string_view options,
                      std::string_view hostLines);
std::string VersionText(std::string_view program);

}  // namespace daltrove
