// The kitty protocol's modifier events, through the decoder, to the BIOS flag bytes at
// 0040:0017 and 0040:0018; stuck modifiers let go; the Linux console's shift state.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/KeyDecoder.h"
#include "platform/terminal/ModifierState.h"

namespace daltrove {
namespace {

// A decoder and the flag bytes behind it, fed terminal bytes at given times.
class Keyboard {
 public:
  // Feeds bytes at nowUs; true when the flag bytes changed.
  bool Type(const std::string& bytes, uint64_t nowUs = 0) {
    std::vector<InputEvent> events;
    decoder_.Feed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), nowUs, events);
    bool changed = false;
    for (const InputEvent& event : events) changed |= state_.Apply(event, nowUs);
    return changed;
  }
  uint16_t Flags() const { return state_.Flags(); }
  ModifierState& State() { return state_; }

 private:
  KeyDecoder decoder_;
  ModifierState state_;
};

struct Step {
  const char* bytes;
  uint16_t flags;  // 0040:0017 in the low byte, 0040:0018 in the high byte
};

struct Sequence {
  const char* name;
  std::vector<Step> steps;
};

// clang-format off
const Sequence Sequences[] = {
    {"left shift",       {{"\x1b[57441u", 0x0002}, {"\x1b[57441;2:3u", 0x0000}}},
    {"right shift",      {{"\x1b[57447u", 0x0001}, {"\x1b[57447;2:3u", 0x0000}}},
    {"both shifts",      {{"\x1b[57441u", 0x0002}, {"\x1b[57447;2u", 0x0003},
                          {"\x1b[57441;2:3u", 0x0001}, {"\x1b[57447;2:3u", 0x0000}}},
    {"left ctrl",        {{"\x1b[57442u", 0x0104}, {"\x1b[57442;5:3u", 0x0000}}},
    {"right ctrl",       {{"\x1b[57448u", 0x0004}, {"\x1b[57448;5:3u", 0x0000}}},
    {"left alt",         {{"\x1b[57443u", 0x0208}, {"\x1b[57443;3:3u", 0x0000}}},
    {"altgr",            {{"\x1b[57453u", 0x0008}, {"\x1b[57453;1:3u", 0x0000}}},
    {"caps lock key",    {{"\x1b[57358u", 0x4000}, {"\x1b[57358;65:3u", 0x0000}}},
    {"caps lock state",  {{"\x1b[97;65u", 0x0040}, {"\x1b[97u", 0x0000}}},
    {"num lock state",   {{"\x1b[57399;129u", 0x0020}}},
    {"super is none",    {{"\x1b[57444u", 0x0000}}},
    {"shifted key",      {{"\x1b[57441u", 0x0002}, {"\x1b[97;2u", 0x0002}, {"\x1b[97;2:3u", 0x0002}}},
    {"lost release",     {{"\x1b[57441u", 0x0002}, {"\x1b[97u", 0x0000}}},
    {"lost ctrl",        {{"\x1b[57442u", 0x0104}, {"\x1b[97;2u", 0x0000}}},
    {"legacy key",       {{"\x1b[57443u", 0x0208}, {"\x1b[A", 0x0000}}},
    {"focus lost",       {{"\x1b[57441u\x1b[57442u", 0x0106}, {"\x1b[O", 0x0000}}},
};
// clang-format on

TEST(ModifierState, KittyEventsSetAndClearTheFlagBytes) {
  for (const Sequence& sequence : Sequences) {
    SCOPED_TRACE(sequence.name);
    Keyboard keyboard;
    uint64_t now = 0;
    for (const Step& step : sequence.steps) {
      keyboard.Type(step.bytes, now += 1000);
      EXPECT_EQ(keyboard.Flags(), step.flags) << step.bytes + 1;
    }
  }
}

TEST(ModifierState, ChangeIsReportedOnlyWhenTheBytesChange) {
  Keyboard keyboard;
  EXPECT_TRUE(keyboard.Type("\x1b[57441u"));
  EXPECT_FALSE(keyboard.Type("\x1b[57441;2:2u"));  // a repeat of the held key
  EXPECT_FALSE(keyboard.Type("\x1b[97;2u"));
  EXPECT_TRUE(keyboard.Type("\x1b[57441;2:3u"));
  EXPECT_FALSE(keyboard.Type("\x1b[98u"));
}

TEST(ModifierState, AStuckModifierIsLetGoAfterFiveSecondsOfSilence) {
  // Ctrl pressed at 1 s and its release never sent.
  Keyboard keyboard;
  keyboard.Type("\x1b[57442u", 1'000'000);
  ModifierState& state = keyboard.State();
  EXPECT_EQ(state.DeadlineUs(), 6'000'000u);
  EXPECT_FALSE(state.Expire(5'999'999));
  EXPECT_EQ(keyboard.Flags(), 0x0104);
  EXPECT_TRUE(state.Expire(6'000'000));
  EXPECT_EQ(keyboard.Flags(), 0x0000);
  EXPECT_EQ(state.DeadlineUs(), UINT64_MAX);
}

TEST(ModifierState, KeysTypedWithTheModifierKeepItHeld) {
  Keyboard keyboard;
  keyboard.Type("\x1b[57441u", 0);
  keyboard.Type("\x1b[97;2u", 4'000'000);
  EXPECT_FALSE(keyboard.State().Expire(8'999'999));
  EXPECT_EQ(keyboard.Flags(), 0x0002);
  EXPECT_TRUE(keyboard.State().Expire(9'000'000));
  EXPECT_EQ(keyboard.Flags(), 0x0000);
}

TEST(ModifierState, LinuxConsoleShiftState) {
  struct Case {
    uint8_t state;  // KG_SHIFT 1, KG_ALTGR 2, KG_CTRL 4, KG_ALT 8, KG_SHIFTL 16, KG_SHIFTR 32,
                    // KG_CTRLL 64, KG_CTRLR 128
    uint16_t flags;
  };
  const Case cases[] = {
      {0x00, 0x0000}, {0x11, 0x0002}, {0x21, 0x0001}, {0x01, 0x0002}, {0x44, 0x0104},
      {0x84, 0x0004}, {0x08, 0x0208}, {0x02, 0x0008}, {0x31, 0x0003},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    ModifierState state;
    state.ApplyConsoleState(c.state);
    EXPECT_EQ(state.Flags(), c.flags);
  }
}

}  // namespace
}  // namespace daltrove
