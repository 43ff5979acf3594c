// Micro-benchmarks of the toolkit. The toolkit runs on the emulated PC, so the whole
// benchmark run is the program of one machine whose host does nothing when it is shown
// the screen or asked to wait. Each figure is read beside CopyScreen, a plain copy of
// the 4000 bytes of one text screen in the same run.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "app/Numbers.h"
#include "platform/Console.h"
#include "platform/Host.h"
#include "platform/Machine.h"
#include "platform/terminal/Renderer.h"
#include "ui/Menu.h"
#include "ui/Screen.h"
#include "ui/Windows.h"

namespace daltrove {
namespace {

// ---- The host ----------------------------------------------------------------------

// A host with an emulated clock that only moves when the program passes time, and no
// display: what the toolkit itself costs, without any output.
class QuietHost final : public Host {
 public:
  uint64_t NowUs() override { return nowUs_; }
  void PassUs(uint32_t us) override { nowUs_ += us; }
  void Poll() override {}
  void WaitUntil(uint64_t deadlineUs, bool wakeOnInput) override {
    // Every benchmark puts its keys in the buffer first; a wait for input that no key
    // can end would hang the run, so it stops it instead.
    if (deadlineUs == UINT64_MAX) {
      if (!wakeOnInput || !KeyAvailable()) throw HostStop{};
      return;
    }
    if (deadlineUs > nowUs_) nowUs_ = deadlineUs;
  }
  void Present(const Frame&) override {}
  void ToneOn(uint32_t) override {}
  void ToneOff() override {}
  void End(const Frame&, const Ending&) override {}

 private:
  uint64_t nowUs_ = 0;  // emulated time
};

constexpr uint8_t DialogAttr = 0x5E;
constexpr uint8_t FrameAttr = 0x5F;

// ---- Baseline ----------------------------------------------------------------------

void CopyScreen(benchmark::State& state) {
  std::vector<uint8_t> from(4000, 0x20), to(4000);
  for (auto _ : state) {
    benchmark::DoNotOptimize(from.data());
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(CopyScreen);

// ---- Screen output -----------------------------------------------------------------

// A text of range(0) characters on row 12; range(1) 1 waits for the CGA retrace.
void WriteAtText(benchmark::State& state) {
  std::string text(static_cast<size_t>(state.range(0)), 'x');
  SnowCheck = state.range(1) != 0;
  for (auto _ : state) {
    WriteAt(text, 1, 12, DialogAttr);
    benchmark::ClobberMemory();
  }
  SnowCheck = false;
}
BENCHMARK(WriteAtText)->ArgNames({"chars", "snow"})->Args({10, 0})->Args({80, 0})->Args({80, 1});

void SaveRestoreScreen(benchmark::State& state) {
  for (auto _ : state) {
    SaveBlock(1, 1, 80, 25);
    RestoreBlock(1, 1);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(SaveRestoreScreen);

// The conversion dialog's window: frame style 3 with a shadow, cleared interior.
void OpenCloseWindow(benchmark::State& state) {
  for (auto _ : state) {
    OpenWindow(false, 11, 10, 70, 18, DialogAttr, DoubleTopFrame, FrameAttr);
    CloseWindow();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(OpenCloseWindow);

// ---- Menus -----------------------------------------------------------------------

// A pull-down of ten items like the Length menu: built, shown, Down, Enter, ended.
void MenuCycle(benchmark::State& state) {
  constexpr uint16_t Items = 10;
  for (auto _ : state) {
    MenuBegin(PullDown, 22, 80, 1, 25, 0x1F, 0x1E, 0x71, 0x7E, 0x30, nullptr);
    for (uint16_t i = 1; i <= Items; ++i) {
      uint16_t up = i == 1 ? Items : i - 1;
      uint16_t down = i == Items ? 1 : i + 1;
      MenuAddItem("Inch \035 cm", "Convert between inches and centimetres", 1, 8, 7 + i, up, down);
    }
    MenuShow();
    PushKeystroke(0, 0x50);   // Down
    PushKeystroke(13, 0x1C);  // Enter
    uint16_t item = 0;
    KeyCode key = 0;
    MenuRun(item, key);
    MenuEnd();
    benchmark::DoNotOptimize(item);
  }
}
BENCHMARK(MenuCycle);

// ---- Numbers -----------------------------------------------------------------------

// One call per iteration, taking the values of the table in turn.
const Real Values[] = {12, 30.48, -279.67, 0.25, 273.15, 123456789012.0, 1.0 / 3, 9.4e-7};
const char* const Texts[] = {"12", "3.5",          "100",     "0.25",
                             "7",  "-1234567890.", ".000001", "123456789012"};

void FormatNumberBench(benchmark::State& state) {
  size_t i = 0;
  for (auto _ : state) {
    Text text = FormatNumber(Values[i]);
    benchmark::DoNotOptimize(text);
    i = (i + 1) % std::size(Values);
  }
}
BENCHMARK(FormatNumberBench)->Name("FormatNumber");

void ParseNumberBench(benchmark::State& state) {
  size_t i = 0;
  for (auto _ : state) {
    auto value = ParseNumber(Texts[i]);
    benchmark::DoNotOptimize(value);
    i = (i + 1) % std::size(Texts);
  }
}
BENCHMARK(ParseNumberBench)->Name("ParseNumber");

// ---- The terminal renderer -----------------------------------------------------------

// Two screens of the program's colours that differ in every cell, or in one cell only.
struct Screens {
  std::vector<uint8_t> a, b;
};

Screens MakeScreens(bool everyCell) {
  Screens s{std::vector<uint8_t>(4000), std::vector<uint8_t>(4000)};
  for (size_t i = 0; i < 2000; ++i) {
    s.a[2 * i] = static_cast<uint8_t>(176);
    s.a[2 * i + 1] = 0x79;
    s.b[2 * i] = everyCell ? static_cast<uint8_t>('A' + i % 26) : s.a[2 * i];
    s.b[2 * i + 1] = everyCell ? static_cast<uint8_t>(0x1F + (i / 80) % 3 * 0x10) : 0x79;
  }
  if (!everyCell) s.b[2 * 1000] = 'x';
  return s;
}

Frame FrameOf(const std::vector<uint8_t>& cells) {
  return Frame{cells.data(), 80, 25, 3, false, 0, 0, 6, 7};
}

// Renders a, b, a, b...: each Render compares with the frame before and sends the change.
void RenderChanges(benchmark::State& state, bool everyCell) {
  Screens s = MakeScreens(everyCell);
  Renderer renderer(ColourTier::Palette256);
  Frame a = FrameOf(s.a), b = FrameOf(s.b);
  renderer.Render(a, true, 80, 25);
  bool odd = false;
  size_t bytes = 0;
  for (auto _ : state) {
    std::string out = renderer.Render(odd ? a : b, true, 80, 25);
    bytes += out.size();
    odd = !odd;
  }
  state.counters["bytes"] =
      benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}

void RenderFullFrame(benchmark::State& state) {
  RenderChanges(state, true);
}
BENCHMARK(RenderFullFrame);

void RenderOneCell(benchmark::State& state) {
  RenderChanges(state, false);
}
BENCHMARK(RenderOneCell);

// ---- The run -----------------------------------------------------------------------

void RunBenchmarks() {
  FillScreen(176, 0x79);
  benchmark::RunSpecifiedBenchmarks();
}

}  // namespace
}  // namespace daltrove

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  daltrove::QuietHost host;
  daltrove::MachineConfig config;
  config.heapBytes = 1024 * 1024;
  int status = daltrove::RunMachine(host, config, daltrove::RunBenchmarks);
  benchmark::Shutdown();
  return status;
}
