// The input queue every host hands the PC through: keys, flag words and Ctrl-Break go in
// in order; after a change of the flag word the rest waits until the program waits, so
// that a press and its release that came together are both seen; a host's own keys never
// reach the PC; keys beyond a full buffer are lost and counted.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Console.h"
#include "platform/HostInput.h"
#include "platform/Machine.h"
#include "tests/support/Harness.h"

namespace daltrove {
namespace {

// The BIOS keyboard buffer and flag word as the program would find them, as text.
std::string Buffer() {
  std::string keys;
  while (KeyAvailable()) keys += static_cast<char>(ReadKeyChar());
  return keys;
}

uint16_t FlagWord() {
  return PeekWord(BiosDataSeg, KbFlags1);
}

TEST(InputQueue, AfterAFlagChangeTheRestWaitsForTheProgramsWait) {
  RunHeadless({}, [] {
    InputQueue queue;
    queue.Add(HostInput::Keystroke({'a', 0x1E}));
    queue.Add(HostInput::FlagWord(LeftShift));
    queue.Add(HostInput::FlagWord(0));
    queue.Add(HostInput::Keystroke({'b', 0x30}));

    EXPECT_TRUE(queue.Deliver());
    EXPECT_EQ(Buffer(), "a");
    EXPECT_EQ(FlagWord(), LeftShift) << "the press is seen";
    EXPECT_FALSE(queue.Deliver()) << "held until the program waits";
    EXPECT_EQ(FlagWord(), LeftShift);

    queue.Release();
    EXPECT_TRUE(queue.Deliver());
    EXPECT_EQ(FlagWord(), 0) << "then the release";
    EXPECT_EQ(Buffer(), "");
    queue.Release();
    EXPECT_TRUE(queue.Deliver());
    EXPECT_EQ(Buffer(), "b");
    EXPECT_TRUE(queue.Empty());
    EXPECT_FALSE(queue.Deliver());
  });
}

TEST(InputQueue, CtrlBreakGoesInAndTheHostsOwnKeysGoToTheHost) {
  RunHeadless({}, [] {
    InputQueue queue;
    std::vector<uint8_t> acted;
    queue.Add(HostInput::HostAction(7));
    queue.Add(HostInput::CtrlBreak());
    queue.Add(HostInput::HostAction(9));
    EXPECT_TRUE(queue.Deliver([&](uint8_t action) { acted.push_back(action); }));
    EXPECT_EQ(acted, (std::vector<uint8_t>{7, 9}));
    ASSERT_TRUE(KeyAvailable());
    EXPECT_EQ(BiosReadKey(), (KeyPair{0, 0}));  // Ctrl-Break's empty keystroke

    // A host's own key alone puts nothing in.
    queue.Add(HostInput::HostAction(7));
    EXPECT_FALSE(queue.Deliver());
  });
}

TEST(InputQueue, KeysBeyondAFullBufferAreLostAndCounted) {
  uint32_t dropped = 0;
  std::string read;
  RunHeadless({}, [&] {
    InputQueue queue;
    for (char ch = 'a'; ch < 'a' + 17; ++ch)
      queue.Add(HostInput::Keystroke({static_cast<uint8_t>(ch), UsScanOf(ch)}));
    queue.Deliver();
    dropped = queue.Dropped();
    read = Buffer();
  });
  EXPECT_EQ(read, "abcdefghijklmno");
  EXPECT_EQ(dropped, 2u);
}

TEST(InputQueue, APasteLongerThanTheBufferGoesInAsTheProgramReads) {
  std::string read;
  uint32_t dropped = 0;
  RunHeadless({}, [&] {
    InputQueue queue;
    for (char ch = 'a'; ch < 'a' + 20; ++ch)
      queue.Add(HostInput::PastedKey({static_cast<uint8_t>(ch), UsScanOf(ch)}));
    queue.Add(HostInput::Keystroke({'!', 0x02}));  // typed after the paste: after it too
    EXPECT_TRUE(queue.Deliver());
    EXPECT_FALSE(queue.Empty()) << "the buffer holds 15";
    read = Buffer();
    EXPECT_TRUE(queue.Deliver());
    read += Buffer();
    EXPECT_TRUE(queue.Empty());
    dropped = queue.Dropped();
  });
  EXPECT_EQ(read, "abcdefghijklmnopqrst!");
  EXPECT_EQ(dropped, 0u);
}

TEST(InputQueue, ClearForgetsWhatWasQueuedAndHeld) {
  RunHeadless({}, [] {
    InputQueue queue;
    queue.Add(HostInput::FlagWord(LeftAlt | AltKey));
    queue.Add(HostInput::Keystroke({'x', 0x2D}));
    queue.Deliver();
    queue.Clear();
    EXPECT_TRUE(queue.Empty());
    queue.Add(HostInput::Keystroke({'y', 0x15}));
    EXPECT_TRUE(queue.Deliver()) << "nothing is held after a clear";
    EXPECT_EQ(Buffer(), "y");
  });
}

}  // namespace
}  // namespace daltrove
