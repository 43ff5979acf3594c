// The executables' own arguments: options as getopt_long reads long options (a value after
// the name or after "=", never read as an option itself; a unique beginning of a name;
// "--" ending them), --help and --version wherever they stand, the window's options, the
// one-shot modes' checks, and every other argument passed on into the command tail as DOS
// stores it, where the program finds its switches.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace daltrove {
namespace {

using Args = std::vector<std::string>;

constexpr Executable T = Executable::Terminal;
constexpr Executable W = Executable::Window;
constexpr HostRequest Starts = HostRequest::Run;
constexpr HostRequest Help = HostRequest::Help;
constexpr HostRequest Version = HostRequest::Version;
constexpr HostRequest Convert = HostRequest::Convert;
constexpr HostRequest List = HostRequest::List;
constexpr HostRequest Mistake = HostRequest::Mistake;
// A default Fit equals what --scale whole with --aspect=square selects, as the row giving both
// shows, so rows without window options expect it too.
constexpr Fit Whole{};
constexpr Fit FillMonitor{Scaling::Fill, Aspect::Monitor};

// Brackets keep the arguments apart in a failure's trace, so an empty one or one with spaces can
// be seen: "a b" and "" give [a b][].
std::string Joined(const Args& args) {
  std::string text;
  for (const std::string& arg : args) text += "[" + arg + "]";
  return text;
}

// One command line and what must be read from it. request and mistake are compared in every row;
// the fields after them only for Run, Convert and List, so what the rows for Help, Version and
// Mistake hold there has no effect. The /S listed beside --help, for one, is not compared.
struct ArgumentCase {
  Executable executable;
  Args arguments;
  HostRequest request;
  const char* mistake;  // Mistake's line
  Args operands;        // the command tail's words; FROM and TO
  const char* value;    // --convert's
  bool valueOnly;
  const char* font;
  Fit fit;
};

// The rows fix a reading from left to right. --help before --no-such gives help, the other way
// round gives the mistake, and --version wins before a --font that lacks its value. --v begins
// both --version and --value-only and is refused as ambiguous, while --vers fits one name. An
// option that needs a value takes the next argument whatever it looks like, so --font --help names
// a font called --help. A window option given twice keeps the last value.
TEST(CommandLine, ArgumentsAreReadAsGetoptLongReadsThem) {
  // clang-format off
  const ArgumentCase cases[] = {
    // The command tail: every argument that is no option, in order.
    { T, {},                                  Starts,   "", {},                    "", false, "", Whole },
    { T, {"/S"},                              Starts,   "", {"/S"},                "", false, "", Whole },
    { T, {"FOO/C", "/s/b"},                   Starts,   "", {"FOO/C", "/s/b"},     "", false, "", Whole },
    { T, {"help", "/?", "-"},                 Starts,   "", {"help", "/?", "-"},   "", false, "", Whole },
    { T, {"--", "--help", "-h", "/S"},        Starts,   "", {"--help", "-h", "/S"}, "", false, "", Whole },
    { T, {"/S", "--", "--"},                  Starts,   "", {"/S", "--"},          "", false, "", Whole },
    // --help and --version: the first decides; a name may be cut short.
    { T, {"--help"},                          Help,     "", {},                    "", false, "", Whole },
    { T, {"-h"},                              Help,     "", {},                    "", false, "", Whole },
    { T, {"/S", "--help"},                    Help,     "", {"/S"},                "", false, "", Whole },
    { T, {"--he"},                            Help,     "", {},                    "", false, "", Whole },
    { T, {"--help", "--no-such"},             Help,     "", {},                    "", false, "", Whole },
    { T, {"--version"},                       Version,  "", {},                    "", false, "", Whole },
    { T, {"/b", "--version", "--help"},       Version,  "", {"/b"},                "", false, "", Whole },
    { T, {"--vers"},                          Version,  "", {},                    "", false, "", Whole },
    // Options that are not.
    { T, {"--helpme"},                        Mistake,  "unrecognized option '--helpme'",  {}, "", false, "", Whole },
    { T, {"--no-such", "--help"},             Mistake,  "unrecognized option '--no-such'", {}, "", false, "", Whole },
    { T, {"--no=1"},                          Mistake,  "unrecognized option '--no=1'",    {}, "", false, "", Whole },
    { T, {"-H"},                              Mistake,  "invalid option -- 'H'",           {}, "", false, "", Whole },
    { T, {"-hx"},                             Mistake,  "invalid option -- 'x'",           {}, "", false, "", Whole },
    { T, {"--v"},                             Mistake,  "option '--v' is ambiguous; possibilities: '--version' '--value-only'", {}, "", false, "", Whole },
    { T, {"--font", "a.psf"},                 Mistake,  "unrecognized option '--font'",    {}, "", false, "", Whole },
    { T, {"--scale=fill"},                    Mistake,  "unrecognized option '--scale=fill'", {}, "", false, "", Whole },
    { T, {"--list=all"},                      Mistake,  "option '--list' doesn't allow an argument", {}, "", false, "", Whole },
    { T, {"--help=me"},                       Mistake,  "option '--help' doesn't allow an argument", {}, "", false, "", Whole },
    // One conversion: its value is the option's, even when it begins with '-'.
    { T, {"--convert", "12", "inch", "cm"},   Convert,  "", {"inch", "cm"},        "12",  false, "", Whole },
    { T, {"--convert=12", "inch", "cm"},      Convert,  "", {"inch", "cm"},        "12",  false, "", Whole },
    { T, {"inch", "--convert", "-12", "cm"},  Convert,  "", {"inch", "cm"},        "-12", false, "", Whole },
    { T, {"--conv", "--help", "a", "b"},      Convert,  "", {"a", "b"},            "--help", false, "", Whole },
    { T, {"--convert", "-", "inch", "cm", "--value-only"}, Convert, "", {"inch", "cm"}, "-", true, "", Whole },
    { T, {"--val", "--convert=1", "--", "-x", "cm"}, Convert, "", {"-x", "cm"},     "1",  true,  "", Whole },
    { T, {"--convert", "12", "inch"},         Mistake,  "--convert takes a value and two units: --convert VALUE FROM TO", {}, "", false, "", Whole },
    { T, {"--convert", "1", "a", "b", "c"},   Mistake,  "--convert takes a value and two units: --convert VALUE FROM TO", {}, "", false, "", Whole },
    { T, {"--convert"},                       Mistake,  "option '--convert' requires an argument", {}, "", false, "", Whole },
    { T, {"--value-only"},                    Mistake,  "--value-only goes with --convert", {}, "", false, "", Whole },
    // The catalogue.
    { T, {"--list"},                          List,     "", {},                    "", false, "", Whole },
    { T, {"--li"},                            List,     "", {},                    "", false, "", Whole },
    { T, {"--list", "/B"},                    Mistake,  "--list takes no other arguments", {}, "", false, "", Whole },
    { T, {"--list", "--convert", "1", "a", "b"}, Mistake, "--convert and --list cannot be used together", {}, "", false, "", Whole },
    // The window's own options; its font's name never read as switches.
    { W, {"--font", "b/x.psf", "/S"},         Starts,   "", {"/S"},                "", false, "b/x.psf", Whole },
    { W, {"--font=b/x.psf"},                  Starts,   "", {},                    "", false, "b/x.psf", Whole },
    { W, {"--fo=/s/b.psf", "/C"},             Starts,   "", {"/C"},                "", false, "/s/b.psf", Whole },
    { W, {"--font", "--help"},                Starts,   "", {},                    "", false, "--help", Whole },
    { W, {"--scale", "fill", "--aspect=4:3"}, Starts,   "", {},                    "", false, "", FillMonitor },
    { W, {"--sc=fill", "--a", "4:3", "/b"},   Starts,   "", {"/b"},                "", false, "", FillMonitor },
    { W, {"--scale=fill", "--scale", "whole", "--aspect=square"}, Starts, "", {},     "", false, "", Whole },
    { W, {"--font"},                          Mistake,  "option '--font' requires an argument", {}, "", false, "", Whole },
    { W, {"--scale", "huge"},                 Mistake,  "invalid argument 'huge' for '--scale'; valid arguments are 'whole' and 'fill'", {}, "", false, "", Whole },
    { W, {"--aspect=16:9"},                   Mistake,  "invalid argument '16:9' for '--aspect'; valid arguments are 'square' and '4:3'", {}, "", false, "", Whole },
    { W, {"--aspect", "Square"},              Mistake,  "invalid argument 'Square' for '--aspect'; valid arguments are 'square' and '4:3'", {}, "", false, "", Whole },
    { W, {"--convert", "1", "inch", "cm"},    Convert,  "", {"inch", "cm"},        "1", false, "", Whole },
    { W, {"--version", "--font"},             Version,  "", {},                    "", false, "", Whole },
  };
  // clang-format on
  for (const ArgumentCase& c : cases) {
    SCOPED_TRACE(std::string(ProgramName(c.executable)) + " " + Joined(c.arguments));
    // The executable matters to the reading: the window's options are unrecognized for the
    // terminal, as the --font rows show.
    Arguments read = ReadArguments(c.executable, c.arguments);
    EXPECT_EQ(read.request, c.request);
    // Empty for each request but Mistake, so a message set by a successful reading fails here.
    EXPECT_EQ(read.mistake, c.mistake);
    // After a mistake, help or version the rest isn't compared, so a row needn't say how much was
    // read before the outcome was decided.
    if (c.request == Mistake || c.request == Help || c.request == Version) continue;
    EXPECT_EQ(read.operands, c.operands);
    EXPECT_EQ(read.value, c.value);
    EXPECT_EQ(read.valueOnly, c.valueOnly);
    EXPECT_EQ(read.fontPath, c.font);
    EXPECT_EQ(read.fit, c.fit);
  }
}

TEST(CommandLine, OtherArgumentsBecomeTheCommandTail) {
  // Each operand is preceded by one space, so no operands give an empty tail and not a lone space.
  EXPECT_EQ(CommandTail({}), "");
  EXPECT_EQ(CommandTail({"FOO/C", "/s/b"}), " FOO/C /s/b");
  // The tail holds 127 characters here: the space and 126 of the 200 letters, the rest being cut
  // off.
  EXPECT_EQ(CommandTail({std::string(200, 'x')}), " " + std::string(126, 'x'));
  // The switch counts in either case and anywhere in the tail, even inside a word as in X/SY, but
  // the letter needs its slash. This is why a font's path must not reach the tail: the /s in
  // b/s.psf would turn the sound on.
  EXPECT_TRUE(WantsSound(" /s"));
  EXPECT_TRUE(WantsSound(" X/SY"));
  EXPECT_FALSE(WantsSound(" /B /C"));
  EXPECT_FALSE(WantsSound(" S"));
  // The window's font by the name that once left its letters in the tail.
  EXPECT_FALSE(WantsSound(CommandTail(ReadArguments(W, {"--font=b/s.psf"}).operands)));
}

// The rule in these rows: printable ASCII and well-formed UTF-8 text pass unchanged, newline,
// return and tab get their short escapes, and other control or malformed bytes are written one by
// one as \xNN in upper-case hex. A backslash is doubled, so that a real one can't be mistaken for
// an escape. U+009B is escaped although its UTF-8 is well formed, because a terminal may take it
// as the start of a control sequence.
TEST(CommandLine, ATextFromOutsideIsShownOnOneLineWithItsControlsEscaped) {
  // clang-format off
  const struct {
    // A std::string, since the text may hold a zero byte; that row gives the length 3, without
    // which the text would end after the a. Some literals are split before 2J because a hex escape
    // takes in every hex digit that follows, and \x9b2 would be one number.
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
    // The escaped form goes into the trace, not the raw control bytes.
    SCOPED_TRACE(c.shown);
    // Two of the malformed rows worked out: C0 AF would decode to 2F, a slash, in more bytes than
    // it needs, and F4 90 80 80 to 110000 hex, one past the last code point.
    EXPECT_EQ(ShownInMessage(c.text), c.shown);
  }
}

TEST(CommandLine, UsageNamesEveryWayToRunIt) {
  // The second argument is option text that the caller supplies; the terminal's usage is built
  // below with none.
  std::string usage = UsageText(W, "  --font FILE  a PSF font\n");
  // rfind from position 0 can only match at the very start, so this tests that the text begins
  // with these lines.
  EXPECT_EQ(usage.rfind("Usage: daltrove-window [--font FILE] [--scale MODE] [--aspect SHAPE]\n"
                        "                       [/S] [/B] [/C]\n"
                        "       daltrove-window --convert VALUE FROM TO [--value-only]\n"
                        "       daltrove-window --list\n"
                        "       daltrove-window --help | --version\n",
                        0),
            0u);
  EXPECT_EQ(UsageText(T, "").rfind("Usage: daltrove [/S] [/B] [/C]\n"
                                   "       daltrove --convert VALUE FROM TO [--value-only]\n",
                                   0),
            0u);
  // These words are looked for in the window's text only, and their order isn't checked.
  for (const char* word : {"/S", "/B", "/C", "F1", "Esc", "F10", "Enter", "hot keys", "arrows",
                           "SDL2", "--font FILE", "--convert VALUE FROM TO", "--value-only",
                           "--list", "-h, --help", "--version", "Exit status"}) {
    EXPECT_NE(usage.find(word), std::string::npos) << word;
  }
  // Lines in both texts must fit an 80-column screen. end - start leaves out the newline, so a
  // line of exactly 80 characters passes.
  for (const std::string& text : {usage, UsageText(T, "")}) {
    size_t start = 0;
    for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
      EXPECT_LE(end - start, 80u) << text.substr(start, end - start);
      start = end + 1;
    }
  }
}

TEST(CommandLine, TheVersionWithItsCopyrightAndLicence) {
  // The terminal's text is compared whole; for the window only the first line is, which carries
  // its own program name.
  EXPECT_EQ(VersionText(T),
            std::string("daltrove ") + DaltroveVersion +
                "\n"
                "Copyright (C) 2026 the Daltrove authors\n"
                "License MIT: the MIT License <https://opensource.org/license/mit>\n"
                "This is free software: you are free to change and redistribute "
                "it.\n"
                "There is NO WARRANTY, to the extent permitted by law.\n");
  EXPECT_EQ(VersionText(W).rfind(std::string("daltrove-window ") + DaltroveVersion + "\n", 0), 0u);
  // The comparisons above use this same constant on both sides, so an empty version would pass
  // them; this line rules it out.
  EXPECT_STRNE(DaltroveVersion, "");
}

}  // namespace
}  // namespace daltrove
