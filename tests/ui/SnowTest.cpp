// The CGA retrace wait under SnowCheck: every video access of the screen layer happens in
// a retrace, one cell at a time with interrupts off, whatever the phase of the frame it
// starts in; without SnowCheck the port is never read.
//
// The watcher sees the program between two costs of time: only port reads cost time in
// these operations, and the access after a read costs none, so a cell that changed since
// the last look changed at the moment of the look, right after the read before it.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/Console.h"
#include "platform/Machine.h"
#include "tests/support/ToolkitRun.h"
#include "ui/Screen.h"
#include "ui/Windows.h"

namespace daltrove {
namespace {

constexpr uint8_t AnyRetrace = 0x01;
constexpr uint8_t VerticalRetrace = 0x08;

// Watches video memory from inside a run, between Start and Stop.
class Watch {
 public:
  void Start() {
    const uint8_t* video = MemoryAt(VideoSegmentOfMode(), 0);
    seen_.assign(video, video + 4000);
    RunningHost().ObserveTime([this](uint64_t fromUs, uint64_t toUs) { Time(fromUs, toUs); });
  }
  void Stop() {
    LookForAccess(NowUs());  // the last access, made after the last read
    RunningHost().ObserveTime(nullptr);
  }

  uint32_t accesses = 0;            // cells found changed, one look at a time
  std::vector<std::string> faults;  // the first few slips seen

 private:
  void Fault(const std::string& what, uint64_t atUs) {
    if (faults.size() < 5) faults.push_back(what + " at " + std::to_string(atUs) + " us");
  }

  // Looks at video memory at nowUs: the cells that changed were written at nowUs.
  void LookForAccess(uint64_t nowUs) {
    const uint8_t* video = MemoryAt(VideoSegmentOfMode(), 0);
    if (std::memcmp(video, seen_.data(), seen_.size()) == 0) return;
    int changed = 0;
    for (size_t i = 0; i < seen_.size(); i += 2) {
      if (video[i] != seen_[i] || video[i + 1] != seen_[i + 1]) ++changed;
    }
    if (changed > 1) Fault(std::to_string(changed) + " cells in one access", nowUs);
    uint8_t status = CgaStatus(nowUs);
    if ((status & (AnyRetrace | VerticalRetrace)) == 0) Fault("access outside a retrace", nowUs);
    if ((status & VerticalRetrace) == 0 && accessBefore_ && !clearSinceAccess_) {
      Fault("two accesses in one horizontal retrace", nowUs);
    }
    accesses += changed;
    accessBefore_ = true;
    clearSinceAccess_ = false;
    seen_.assign(video, video + seen_.size());
  }

  void Time(uint64_t fromUs, uint64_t toUs) {
    LookForAccess(fromUs);
    if (InterruptsEnabled()) Fault("time passed with interrupts on", fromUs);
    if ((CgaStatus(toUs) & AnyRetrace) == 0) clearSinceAccess_ = true;
  }

  std::vector<uint8_t> seen_;      // video memory at the last look
  bool accessBefore_ = false;      // an access was seen since the watch began
  bool clearSinceAccess_ = false;  // a read found bit 0 clear since the last access
};

struct OperationCase {
  const char* name;
  void (*prepare)();  // without SnowCheck: saves what the operation puts back
  void (*operation)();
  uint32_t cells;  // video accesses the operation makes
  bool writes;     // the accesses change cells that the watcher can see
};

void Nothing() {}

const OperationCase Operations[] = {
    {"WriteAt across a row end", Nothing, [] { WriteAt("twelve chars", 75, 4, 0x1E); }, 12, true},
    {"WriteHighlighted", Nothing, [] { WriteHighlighted("~ab~cd~", 3, 3, 0x1E, '~', 0x4F); }, 4,
     true},
    {"PaintAttr", Nothing, [] { PaintAttr(20, 10, 10, 0x00); }, 10, true},
    {"FillScreen", Nothing, [] { FillScreen(176, 0x00); }, 2000, true},
    {"RestoreRun",
     [] {
       SaveRun(40, 12, 10);
       FillScreen(' ', 0);
     },
     [] { RestoreRun(40, 12); }, 10, true},
    {"RestoreBlock",
     [] {
       SaveBlock(5, 5, 7, 8);
       FillScreen(' ', 0);
     },
     [] { RestoreBlock(5, 5); }, 12, true},
    {"SaveRun", Nothing, [] { SaveRun(1, 1, 25); }, 25, false},
    {"SaveBlock", Nothing, [] { SaveBlock(70, 20, 74, 24); }, 25, false},
};

TEST(RetraceWait, EveryAccessInARetraceOneCellAtATime) {
  for (const OperationCase& c : Operations) {
    // Starts in the shown lines, in a horizontal retrace, in the vertical retrace, and
    // in the lines after it.
    for (uint32_t startUs : {0u, 3'340u, 14'300u, 15'300u, 16'660u}) {
      SCOPED_TRACE(testing::Message() << c.name << " from " << startUs << " us");
      RunOptions options;
      options.machine.adapter = Adapter::Cga;
      options.machine.screen = PatternScreen();
      Watch watch;
      uint64_t elapsedUs = 0;
      RunResult run = RunToolkit(options, [&] {
        SnowCheck = false;
        c.prepare();
        SnowCheck = true;
        PassUs(startUs);
        watch.Start();
        c.operation();
        elapsedUs = NowUs() - startUs;
        watch.Stop();
      });
      ASSERT_EQ(run.status, 0);
      EXPECT_TRUE(watch.faults.empty()) << watch.faults.front();
      EXPECT_EQ(watch.accesses, c.writes ? c.cells : 0);
      EXPECT_GE(elapsedUs, c.cells) << "at least one port read a cell";
    }
  }
}

TEST(RetraceWait, EndsFromEveryPhaseOfAFrame) {
  std::vector<std::string> faults;
  uint32_t writes = 0;
  RunOptions options;
  options.machine.adapter = Adapter::Cga;
  RunResult run = RunToolkit(options, [&] {
    // Three frames are 50000 us and 1 ns, so each start is some 999 ns later in its
    // frame than the one before: 16700 starts cover a whole frame.
    for (uint64_t i = 0; i < 16'700; ++i) {
      uint64_t startUs = i * 50'000 + i;
      PassUs(static_cast<uint32_t>(startUs - NowUs()));
      WriteAt(std::string(1, static_cast<char>('a' + i % 26)), 1, 1, 0x07);
      uint64_t accessUs = NowUs();
      ++writes;
      if ((CgaStatus(accessUs) & (AnyRetrace | VerticalRetrace)) == 0 && faults.size() < 5) {
        faults.push_back("outside a retrace, start " + std::to_string(startUs));
      }
      if (accessUs - startUs > 16'667 && faults.size() < 5) {
        faults.push_back("waited over a frame, start " + std::to_string(startUs));
      }
      if (!InterruptsEnabled() && faults.size() < 5) {
        faults.push_back("interrupts left off, start " + std::to_string(startUs));
      }
    }
  });
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(writes, 16'700u);
  EXPECT_TRUE(faults.empty()) << faults.front();
}

TEST(RetraceWait, WithoutSnowCheckNoPortIsRead) {
  const struct {
    const char* name;
    void (*operation)();
  } cases[] = {
      {"WriteAt", [] { WriteAt("some text", 10, 10, 0x1E); }},
      {"WriteHighlighted", [] { WriteHighlighted("~F1~ Help", 1, 25, 0x70, '~', 0x74); }},
      {"PaintAttr", [] { PaintAttr(1, 1, 400, 0x17); }},
      {"FillScreen", [] { FillScreen(176, 0x17); }},
      {"SaveRun and RestoreRun",
       [] {
         SaveRun(1, 1, 2000);
         RestoreRun(1, 1);
       }},
      {"SaveBlock and RestoreBlock",
       [] {
         SaveBlock(3, 3, 50, 20);
         RestoreBlock(4, 4);
       }},
      {"DrawFrame", [] { DrawFrame(true, 3, 3, 50, 20, DoubleFrame, 0x1E, 0x1F, true); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    uint64_t elapsedUs = 0;
    RunOptions options;
    options.machine.adapter = Adapter::Cga;
    RunResult run = RunToolkit(options, [&] {
      SnowCheck = false;
      uint64_t startUs = NowUs();
      c.operation();
      elapsedUs = NowUs() - startUs;
    });
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(elapsedUs, 0u);
  }
}

TEST(RetraceWait, SnowCheckFollowsTheModeAndAdapter) {
  const struct {
    Adapter adapter;
    uint8_t mode;
    bool snowCheck;
  } cases[] = {
      {Adapter::Cga, 3, true},  {Adapter::Cga, 0, true},  {Adapter::Ega, 3, false},
      {Adapter::Vga, 2, false}, {Adapter::Mda, 7, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.adapter) << " mode " << int{c.mode});
    uint64_t elapsedUs = 0;
    RunOptions options;
    options.machine.adapter = c.adapter;
    options.machine.mode = c.mode;
    RunToolkit(options, [&] {
      uint64_t startUs = NowUs();
      WriteAt("x", 1, 1, 7);
      elapsedUs = NowUs() - startUs;
    });
    EXPECT_EQ(elapsedUs > 0, c.snowCheck);
  }
}

}  // namespace
}  // namespace daltrove
