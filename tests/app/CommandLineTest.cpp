// The executables' own arguments: --help, -h and --version wherever they stand, and every
// other argument passed on into the command tail as DOS stores it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace daltrove {
namespace {

struct Args {
  std::vector<const char*> argv;
  Args(std::initializer_list<const char*> list) : argv{"daltrove"} {
    argv.insert(argv.end(), list.begin(), list.end());
  }
  int argc() const { return static_cast<int>(argv.size()); }
};

TEST(CommandLine, TheHostsOwnArgumentsComeFirst) {
  const struct {
    Args args;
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
    SCOPED_TRACE(CommandTailOf(c.args.argc(), c.args.argv.data()));
    EXPECT_EQ(HostRequestOf(c.args.argc(), c.args.argv.data()), c.request);
  }
}

TEST(CommandLine, OtherArgumentsBecomeTheCommandTail) {
  Args none{};
  EXPECT_EQ(CommandTailOf(none.argc(), none.argv.data()), "");
  Args some{"FOO/C", "/s/b"};
  EXPECT_EQ(CommandTailOf(some.argc(), some.argv.data()), " FOO/C /s/b");
  std::string longArg(200, 'x');
  Args many{longArg.c_str()};
  EXPECT_EQ(CommandTailOf(many.argc(), many.argv.data()), " " + std::string(126, 'x'));
}

TEST(CommandLine, UsageAndVersion) {
  std::string usage = UsageText("daltrove-window", "  --font FILE  a PSF font\n");
  EXPECT_EQ(usage.rfind("Usage: daltrove-window [/S] [/B] [/C]\n", 0), 0u);
  for (const char* word : {"/S", "/B", "/C", "F1", "Esc", "F10", "Enter", "hot keys", "arrows",
                           "SDL2", "--font FILE", "Exit status"}) {
    EXPECT_NE(usage.find(word), std::string::npos) << word;
  }
  EXPECT_EQ(VersionText("daltrove"), std::string("daltrove ") + DaltroveVersion + "\n");
  EXPECT_STRNE(DaltroveVersion, "");
}

}  // namespace
}  // namespace daltrove
