// The fatal-error screen and the allocation policy: the box, its two lines for each kind
// of code, the mode it comes up in, the exit status, and the ordinary end that shows nothing.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/Console.h"
#include "platform/Exit.h"
#include "platform/Heap.h"
#include "tests/support/ToolkitRun.h"
#include "ui/FatalError.h"
#include "ui/Screen.h"

namespace daltrove {
namespace {

// The values sit where the digits change kind: 9 and 10 lie on either side of the step from
// figures to letters, and 0 and 9 need a leading zero. 0x3C and 165 (0xA5) would come out as C3
// and 5A if the low half were written first.
TEST(HexByte, TwoUpperCaseDigitsHighFirst) {
  const struct {
    uint8_t byte;
    const char* text;
  } cases[] = {{0, "00"}, {9, "09"}, {10, "0A"}, {0x3C, "3C"}, {165, "A5"}, {255, "FF"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int{c.byte});
    EXPECT_EQ(HexByte(c.byte), c.text);
  }
}

TEST(AllocationPolicy, AlwaysGivesTheCallerNull) {
  // The sizes include both ends of uint16_t, so a request for no bytes at all and the largest one
  // that can be made get the same answer as an ordinary one.
  for (uint16_t size : {0, 1, 4000, 65535}) EXPECT_EQ(AllocationPolicy(size), HeapReturnNull);
}

// The leading space belongs to the text, as the cases put the subsystem's name directly in front
// of it. They wrap that name in std::string because two const char pointers cannot be added.
constexpr const char* Suffix = " system - stack memory allocation error";

// The box of style 5 in attribute 15 over columns 4 to 76, rows 19 to 25, its interior
// cleared in attribute 7, the two lines at column 10 of rows 21 and 23, nothing else.
void ExpectErrorScreen(const RunResult& run, const std::string& first, const std::string& second) {
  SCOPED_TRACE(run.Dump());
  ASSERT_EQ(run.columns, 80);
  ASSERT_EQ(run.rows, 25);
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      // A cell starts as a cleared one, and the steps below replace it first with the frame and
      // then with the text. Their order decides what wins.
      uint8_t ch = ' ';
      uint8_t attr = 7;
      bool inBox = column >= 4 && column <= 76 && row >= 19;
      // The top and bottom rows are tested before the side columns, so a corner such as column 4
      // of row 19 is expected as 220 and not as the 219 of the sides.
      if (inBox && row == 19) {
        ch = 220;
      } else if (inBox && row == 25) {
        ch = 223;
      } else if (inBox && (column == 4 || column == 76)) {
        ch = 219;
      }
      // Up to here only frame characters differ from a space, so the frame gets 15 and the
      // interior keeps 7. The text step sets 15 itself, because the spaces between its words carry
      // that attribute too.
      if (ch != ' ') attr = 15;
      const std::string* line = row == 21 ? &first : row == 23 ? &second : nullptr;
      // "Division by zero" has 16 characters and so covers columns 10 to 25. Column 26 is again
      // expected blank in attribute 7, which catches a line that is drawn too long.
      if (line != nullptr && column >= 10 && column < 10 + static_cast<int>(line->size())) {
        ch = static_cast<uint8_t>((*line)[column - 10]);
        attr = 15;
      }
      // ASSERT leaves this function at the first wrong cell, so a shifted box does not report up
      // to 2000 cells one by one.
      ASSERT_EQ(run.Char(column, row), ch) << "column " << column << " row " << row;
      ASSERT_EQ(run.Attr(column, row), attr) << "column " << column << " row " << row;
    }
  }
}

// The high 16 bits come before the low 16, both as four upper-case hex digits: 0x00010002 gives [
// 0001 : 0002 ]. The finished text is 53 characters long, which fits the buffer with its closing
// null.
std::string PlaceText(uint32_t location) {
  char text[64];
  std::snprintf(text, sizeof text, "Internal process exception at address [ %04X : %04X ]",
                location >> 16, location & 0xFFFF);
  return text;
}

struct FaultCase {
  // Sixteen bits wide, unlike the exit status, so that a code such as 65535 can be raised and its
  // two outcomes compared.
  uint16_t code;
  std::string second;  // the message line
};

TEST(FatalErrorHandler, ShowsPlaceAndMessageForEachKindOfCode) {
  const FaultCase cases[] = {
      {230, std::string("Window") + Suffix},
      {231, std::string("Menu") + Suffix},
      {236, std::string("Screen field") + Suffix},
      {238, std::string("Control cluster") + Suffix},
      {200, "Division by zero"},
      {207, "Invalid floating point operation"},
      {4, "Too many open files"},
      {201, "Undefined error code - [ 201 ]"},
      {215, "Undefined error code - [ 215 ]"},
      {239, "Undefined error code - [ 239 ]"},
      {65535, "Undefined error code - [ -1 ]"},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.code);
    uint32_t line = 0;
    RunOptions options;
    // The screen starts filled with a pattern, so a cell that the error screen failed to clear
    // shows up in the check.
    options.machine.screen = PatternScreen();
    RunResult run = RunToolkit(options, [&] {
      InstallAllocationPolicy();
      InstallFatalErrorHandler();
      // The line number is kept in a variable because the check after the run needs the very
      // number that was raised. Writing __LINE__ again down there would give another one, and
      // PlaceOf would be asked about a different place.
      line = __LINE__;
      RaiseFault(c.code, __FILE__, line);
    });
    // The status keeps only the low byte: 65535 ends the program with 255, while the message shows
    // the same code as the signed 16-bit value -1.
    EXPECT_EQ(run.status, c.code & 0xFF);
    EXPECT_EQ(run.reason, StopReason::Exited);
    EXPECT_EQ(run.mode, 2);
    ExpectErrorScreen(run, PlaceText(PlaceOf(__FILE__, line)), c.second);
  }
}

TEST(FatalErrorHandler, PlaceShowsBothHalvesInHex) {
  RunResult run = RunToolkit({}, [] {
    InstallAllocationPolicy();
    InstallFatalErrorHandler();
    // The place is set by hand so that its halves are known. They differ and both begin with a
    // zero, so swapped halves or missing padding would change the text.
    FaultLocation = 0x012304A5;
    Halt(230);
  });
  EXPECT_EQ(run.status, 230);
  ExpectErrorScreen(run, "Internal process exception at address [ 0123 : 04A5 ]",
                    std::string("Window") + Suffix);
}

TEST(FatalErrorHandler, MonochromeAdapterGetsMode7ColourAdaptersMode2) {
  // The expected mode follows the adapter and not the mode the program ran in. Even mode 1, which
  // has 40 columns, must end in mode 2, since ExpectErrorScreen insists on 80 columns.
  const struct {
    uint8_t mode;
    Adapter adapter;
    uint8_t errorMode;
  } cases[] = {
      {7, Adapter::Mda, 7}, {3, Adapter::Cga, 2}, {1, Adapter::Cga, 2},
      {3, Adapter::Ega, 2}, {3, Adapter::Vga, 2}, {2, Adapter::Vga, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << int{c.mode} << " adapter " << int(c.adapter));
    RunOptions options;
    options.machine.mode = c.mode;
    options.machine.adapter = c.adapter;
    options.machine.tallScreen = true;  // the error screen has 25 rows all the same
    options.machine.screen = PatternScreen();
    RunResult run = RunToolkit(options, [] {
      InstallAllocationPolicy();
      InstallFatalErrorHandler();
      ScreenBegin();
      // Halt alone does not bring up the box; a place must be set as well, as
      // HaltWithoutAPlaceShowsNothing demonstrates from the other side.
      FaultLocation = 0x00010002;
      Halt(231);
    });
    EXPECT_EQ(run.mode, c.errorMode);
    EXPECT_EQ(run.status, 231);
    ExpectErrorScreen(run, "Internal process exception at address [ 0001 : 0002 ]",
                      std::string("Menu") + Suffix);
  }
}

// A handler installed before the fatal-error handler, to show that the chain goes on. An
// exit handler is a plain function pointer, so the chain it puts back is kept here.
ExitProc nextAfterMarker = nullptr;
void MarkerHandler() {
  // Putting the saved link back keeps the handlers that were installed before this one within
  // reach of the chain.
  ExitChain = nextAfterMarker;
  WriteAt("chain ran", 1, 1, 0x70);
}

TEST(FatalErrorHandler, OrdinaryEndShowsNothingAndTheChainGoesOn) {
  RunOptions options;
  options.machine.screen = PatternScreen();
  RunResult run = RunToolkit(options, [] {
    // The old head must be saved before the marker replaces it; the other way round the marker
    // would record itself as its own successor. The fatal-error handler is installed afterwards,
    // so it stands in front of the marker in the chain.
    nextAfterMarker = ExitChain;
    ExitChain = MarkerHandler;
    InstallAllocationPolicy();
    InstallFatalErrorHandler();
    WriteAt("still here", 30, 12, 0x1E);
  });
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.mode, 3);
  ExpectedScreen expected{PatternScreen()};
  expected.Put("still here", 30, 12, 0x1E).Put("chain ran", 1, 1, 0x70);
  EXPECT_EQ(run.cells, expected.cells) << run.Dump();
}

TEST(FatalErrorHandler, AfterTheBoxTheChainGoesOnWithoutARunTimeMessage) {
  RunResult run = RunToolkit({}, [] {
    nextAfterMarker = ExitChain;
    ExitChain = MarkerHandler;
    InstallAllocationPolicy();
    InstallFatalErrorHandler();
    RaiseFault(200);
  });
  EXPECT_EQ(run.status, 200);
  EXPECT_EQ(run.Text(1, 1, 9), "chain ran");  // written after the box, on its cleared screen
  EXPECT_EQ(run.Text(10, 23, 16), "Division by zero");
  EXPECT_EQ(run.Dump().find("Runtime error"), std::string::npos) << run.Dump();
}

TEST(FatalErrorHandler, HaltWithoutAPlaceShowsNothing) {
  RunOptions options;
  options.machine.screen = PatternScreen();
  RunResult run = RunToolkit(options, [] {
    InstallAllocationPolicy();
    InstallFatalErrorHandler();
    // The status is not zero, yet no place was recorded, so the screen must stay as it was: the
    // exit code by itself is no reason for the box.
    Halt(7);
  });
  EXPECT_EQ(run.status, 7);
  EXPECT_EQ(run.cells, PatternScreen());
}

}  // namespace
}  // namespace daltrove
