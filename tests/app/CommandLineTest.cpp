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

TEST(CommandLine, ATextFromOutsideIsShownOnOneLineWithItsControlsEscaped) {
  // clang-format off
  const struct {
    std::string text;
    std::string shown;
  } cases[] = {
    { "/usr/share/consolefonts/a b.psf", "/usr/share/consolefonts/a b.psf" },
    { "",                                 ""                                },
    { "a\nb",                             "a\\nb"                           },
    { "a\r\tb",                           "a\\r\\tb"                        },
    { std::string("a\0b", 3),             "a\\x00b"                         },
    { "\x1b[2J\x7f",                      "\\x1B[2J\\x7F"                   },
    { "back\\slash",                      "back\\\\slash"                     },
    { "caf\xc3\xa9 \xe2\x86\x94",            "caf\xc3\xa9 \xe2\x86\x94"             },  // UTF-8 as it is
    { "\xc2\x9b" "2J",                    "\\xC2\\x9B" "2J"                 },  // C1 CSI, in UTF-8
    { "\x9b" "2J",                        "\\x9B" "2J"                       },  // C1 CSI, a lone byte
    { "\xc3",                             "\\xC3"                           },  // cut short
    { "\xc0\xaf",                         "\\xC0\\xAF"                      },  // overlong
    { "\xe0\x80\xaf",                     "\\xE0\\x80\\xAF"                 },  // overlong
    { "\xed\xa0\x80",                     "\\xED\\xA0\\x80"                 },  // a surrogate
    { "\xf4\x90\x80\x80",                 "\\xF4\\x90\\x80\\x80"            },  // past U+10FFFF
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(ShownInMessage(c.text), c.shown);
  }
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
