// What an executable does with its arguments before the emulated PC starts: --help and
// -h print the usage and --version the name and version, wherever they stand; every
// other argument goes, as DOS stores it, into the program prefix's command tail.
#pragma once

#include <string>
#include <string_view>

namespace daltrove {

extern const char* const DaltroveVersion;  // the version the build was given

enum class HostRequest : uint8_t {
  Run,      // start the program
  Help,     // print the usage and end
  Version,  // print the name and version and end
};

// The first --help, -h or --version among the arguments decides; else Run.
HostRequest HostRequestOf(int argc, const char* const* argv);

// The arguments after the program name as DOS stores its command tail: a space before
// each, cut to 127 characters.
std::string CommandTailOf(int argc, const char* const* argv);

// The usage of an executable: the switches, the keys, where sound comes from and what
// the environment changes; hostLines adds what is that host's own (options, environment).
std::string UsageText(std::string_view program, std::string_view hostLines);
std::string VersionText(std::string_view program);

}  // namespace daltrove
