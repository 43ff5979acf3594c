// The executables' own arguments: --help, -h and --version wherever they stand, and every
// other argument passed on into the command tail as DOS stores it, where the program finds
// its sound switch.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace daltrove {
namespace {

using Arguments = std::vector<std::string>;

TEST(CommandLine, TheHostsOwnArgumentsComeFirst) {
  const struct {
    Arguments arguments;
    HostRequest request;
  } cases[] = {
      {{}, HostRequest::Run},
      {{"/S"}, HostRequest::Run},
      {{"--help"}, HostRequest::Help},
      {{"-h"}, HostRequest::Help},
      {{"/S", "--help"}, HostRequest::Help},
      {{"--version"}, HostRequest::Version},
      {{"/b", "--version", "--help"}, HostRequest::Version},
      {{"FOO/C"}, HostRequest::Run},
      {{"--helpme", "-H", "help", "/?"}, HostRequest::Run},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(CommandTail(c.arguments));
    EXPECT_EQ(HostRequestOf(c.arguments), c.request);
  }
}

TEST(CommandLine, OtherArgumentsBecomeTheCommandTail) {
  EXPECT_EQ(CommandTail({}), "");
  EXPECT_EQ(CommandTail({"FOO/C", "/s/b"}), " FOO/C /s/b");
  EXPECT_EQ(CommandTail({std::string(200, 'x')}), " " + std::string(126, 'x'));
  EXPECT_TRUE(WantsSound(" /s"));
  EXPECT_TRUE(WantsSound(" X/SY"));
  EXPECT_FALSE(WantsSound(" /B /C"));
  EXPECT_FALSE(WantsSound(" S"));
}

TEST(CommandLine, UsageAndVersion) {
  std::string usage = UsageText("daltrove-window", " [--font FILE]", "  --font FILE  a PSF font\n");
  EXPECT_EQ(usage.rfind("Usage: daltrove-window [--font FILE] [/S] [/B] [/C]\n", 0), 0u);
  for (const char* word : {"/S", "/B", "/C", "F1", "Esc", "F10", "Enter", "hot keys", "arrows",
                           "SDL2", "--font FILE", "Exit status"}) {
    EXPECT_NE(usage.find(word), std::string::npos) << word;
  }
  EXPECT_EQ(VersionText("daltrove"), std::string("daltrove ") + DaltroveVersion + "\n");
  EXPECT_STRNE(DaltroveVersion, "");
}

}  // namespace
}  // namespace daltrove
