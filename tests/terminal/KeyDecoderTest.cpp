// The key decoder: byte strings of each terminal family to the BIOS's (character, scan
// code) pairs, sequences split across reads, the Esc timeout, dropped sequences, and the
// terminal's answers. Time is passed in; nothing sleeps.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/terminal/KeyDecoder.h"

namespace daltrove {
namespace {

// Holds the two bytes one keystroke leaves in the BIOS buffer. A ch of 0 marks a key without a
// character, as Up is (00,48); a scan of 0 goes with a character that is tied to no key, as the
// table's e-acute is (82,00).
struct Pair {
  uint8_t ch;
  uint8_t scan;
  // std::vector's own == needs this, so without it the comparisons of whole key lists below would
  // not compile.
  bool operator==(const Pair&) const = default;
};

// Gives a fixed eight characters a pair, so Up then b reads "(00,48) (62,30) " with a trailing
// space, and an empty list gives an empty string. Two lists give the same text exactly when they
// are equal, which is why some tests compare the text instead of the pairs.
std::string Show(const std::vector<Pair>& keys) {
  std::string text;
  for (const Pair& key : keys) {
    // Eight characters and the terminating NUL fit: a uint8_t cannot print as more than two hex
    // digits.
    char item[16];
    std::snprintf(item, sizeof item, "(%02X,%02X) ", key.ch, key.scan);
    text += item;
  }
  return text;
}

// Makes a byte string legible in a failure message: "\x1b[A" becomes "ESC [A", and the UTF-8 bytes
// C3 A9 become "<C3><A9>".
std::string Printable(const std::string& bytes) {
  std::string text;
  // The element type must be unsigned. Where plain char is signed, C3 would be negative and would
  // reach the hex format sign-extended.
  for (unsigned char c : bytes) {
    // Tested before the range below, which also takes in 1B and would print it as "<1B>".
    if (c == 0x1B) {
      text += "ESC ";
    } else if (c < 0x20 || c >= 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "<%02X>", c);
      text += hex;
    } else {
      text += static_cast<char>(c);
    }
  }
  return text;
}

// Keeps the keystrokes in order and drops the other kinds of event. An empty expected list
// therefore means that nothing is typed, not that nothing is decoded: CSI 57441 u has no keys in
// the table, yet it gives a modifier press.
std::vector<Pair> Keys(const std::vector<InputEvent>& events) {
  std::vector<Pair> keys;
  for (const InputEvent& event : events) {
    if (event.kind == InputEvent::Kind::Keystroke) keys.push_back({event.ch, event.scan});
  }
  return keys;
}

// Feeds the bytes in one read at time 0 and lets the silence after them pass.
std::vector<InputEvent> DecodeAll(const std::string& bytes) {
  // A new decoder for each call, so that no pending bytes or awaited reports carry over from one
  // case to the next.
  KeyDecoder decoder;
  std::vector<InputEvent> events;
  // The length comes from the string and not from a terminator, so the single NUL byte of the
  // Ctrl+@ case is fed too.
  decoder.Feed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), 0, events);
  // The bytes came at time 0, so this is the first moment at which the wait is over. A lone ESC,
  // or "\x1b[" for Alt+[, becomes a key here; without the call it would still be pending.
  decoder.Expire(KeyDecoder::EscTimeoutUs, events);
  // Whatever the input was, the silence has to leave nothing behind. EXPECT is used since
  // GoogleTest's ASSERT macros return without a value and so do not compile in a function that
  // returns one.
  EXPECT_EQ(decoder.PendingBytes(), 0u);
  return events;
}

// One row of input and expected output, used by the big table and by the keypad test. The bytes
// are a std::string because it can hold a NUL, though such a row has to be built with an explicit
// length: a conversion from a literal would stop at the NUL.
struct Case {
  const char* who;  // the terminal family that sends it
  std::string bytes;
  std::vector<Pair> keys;  // what goes into the BIOS buffer
};

// clang-format off
const Case Cases[] = {
    // Text and control bytes, every terminal.
    {"text",       "a",                 {{0x61, 0x1E}}},
    {"text",       "A",                 {{0x41, 0x1E}}},
    {"text",       "1!",                {{0x31, 0x02}, {0x21, 0x02}}},
    {"text",       " .",                {{0x20, 0x39}, {0x2E, 0x34}}},
    {"text",       "a\x1b[Ab",          {{0x61, 0x1E}, {0x00, 0x48}, {0x62, 0x30}}},
    {"Enter",      "\r",                {{0x0D, 0x1C}}},
    {"BackSpace",  "\x7f",              {{0x08, 0x0E}}},
    {"BackSpace",  "\x08",              {{0x08, 0x0E}}},
    {"Tab",        "\t",                {{0x09, 0x0F}}},
    {"Shift-Tab",  "\x1b[Z",            {{0x00, 0x0F}}},
    {"Ctrl+A",     "\x01",              {{0x01, 0x1E}}},
    {"Ctrl+C",     "\x03",              {{0x03, 0x2E}}},
    {"Ctrl+Z",     "\x1a",              {{0x1A, 0x2C}}},
    {"Ctrl+J",     "\n",                {{0x0A, 0x24}}},
    {"Ctrl+@",     std::string(1, '\0'), {{0x00, 0x03}}},
    {"Ctrl+]",     "\x1d",              {{0x1D, 0x1B}}},
    {"Esc",        "\x1b",              {{0x1B, 0x01}}},
    {"Esc Esc",    "\x1b\x1b",          {{0x1B, 0x01}, {0x1B, 0x01}}},
    // Alt as an ESC prefix.
    {"Alt+x",      "\x1bx",             {{0x00, 0x2D}}},
    {"Alt+X",      "\x1bX",             {{0x00, 0x2D}}},
    {"Alt+1",      "\x1b" "1",          {{0x00, 0x78}}},
    {"Alt+0",      "\x1b" "0",          {{0x00, 0x81}}},
    {"Alt+=",      "\x1b=",             {{0x00, 0x83}}},
    {"Alt+BS",     "\x1b\x7f",          {{0x00, 0x0E}}},
    {"Alt+Enter",  "\x1b\r",            {{0x00, 0x1C}}},
    {"Alt+[",      "\x1b[",             {{0x00, 0x1A}}},
    // xterm, VTE, tmux: arrows in both cursor modes, with modifiers.
    {"xterm",      "\x1b[A",            {{0x00, 0x48}}},
    {"xterm",      "\x1bOB",            {{0x00, 0x50}}},
    {"xterm",      "\x1b[C\x1b[D",      {{0x00, 0x4D}, {0x00, 0x4B}}},
    {"xterm",      "\x1b[1;2A",         {{0x00, 0x48}}},
    {"xterm",      "\x1b[1;5D",         {{0x00, 0x73}}},
    {"xterm",      "\x1b[1;5C",         {{0x00, 0x74}}},
    {"xterm",      "\x1b[1;3A",         {{0x00, 0x98}}},
    {"xterm",      "\x1b[1;7B",         {{0x00, 0xA0}}},
    {"xterm",      "\x1b[H\x1b[F",      {{0x00, 0x47}, {0x00, 0x4F}}},
    {"xterm",      "\x1bOH\x1bOF",      {{0x00, 0x47}, {0x00, 0x4F}}},
    {"xterm",      "\x1b[1;5H",         {{0x00, 0x77}}},
    {"xterm",      "\x1b[2~\x1b[3~",    {{0x00, 0x52}, {0x00, 0x53}}},
    {"xterm",      "\x1b[5~\x1b[6~",    {{0x00, 0x49}, {0x00, 0x51}}},
    {"xterm",      "\x1b[3;5~",         {{0x00, 0x93}}},
    {"xterm",      "\x1b[2;5~",         {{0x00, 0x92}}},
    {"xterm",      "\x1b[6;3~",         {{0x00, 0xA1}}},
    {"xterm",      "\x1b[5;5~",         {{0x00, 0x84}}},
    {"xterm",      "\x1bOP\x1bOQ",      {{0x00, 0x3B}, {0x00, 0x3C}}},
    {"xterm",      "\x1bOR\x1bOS",      {{0x00, 0x3D}, {0x00, 0x3E}}},
    {"xterm",      "\x1b[15~",          {{0x00, 0x3F}}},
    {"xterm",      "\x1b[21~",          {{0x00, 0x44}}},
    {"xterm",      "\x1b[23~\x1b[24~",  {{0x00, 0x85}, {0x00, 0x86}}},
    {"xterm",      "\x1b[1;2P",         {{0x00, 0x54}}},
    {"xterm",      "\x1b[1;5P",         {{0x00, 0x5E}}},
    {"xterm",      "\x1b[1;3S",         {{0x00, 0x6B}}},
    {"xterm",      "\x1b[1;2R",         {{0x00, 0x56}}},
    {"xterm",      "\x1b[21;5~",        {{0x00, 0x67}}},
    {"xterm",      "\x1b[24;2~",        {{0x00, 0x88}}},
    {"xterm",      "\x1b[23;3~",        {{0x00, 0x8B}}},
    {"xterm",      "\x1b[27;5;97~",     {{0x01, 0x1E}}},
    {"xterm",      "\x1bOM",            {{0x0D, 0x1C}}},
    {"xterm",      "\x1bOp\x1bOk",      {{0x30, 0x52}, {0x2B, 0x4E}}},
    // rxvt: Home and End as 7 and 8, $ ^ @ for Shift, Ctrl and both.
    {"rxvt",       "\x1b[7~\x1b[8~",    {{0x00, 0x47}, {0x00, 0x4F}}},
    {"rxvt",       "\x1b[11~",          {{0x00, 0x3B}}},
    {"rxvt",       "\x1b[a",            {{0x00, 0x48}}},
    {"rxvt",       "\x1bOd",            {{0x00, 0x73}}},
    {"rxvt",       "\x1bOc",            {{0x00, 0x74}}},
    {"rxvt",       "\x1b[5^",           {{0x00, 0x84}}},
    {"rxvt",       "\x1b[3$",           {{0x00, 0x53}}},
    {"rxvt",       "\x1b[11^",          {{0x00, 0x5E}}},
    {"rxvt",       "\x1b[23$",          {{0x00, 0x87}}},
    {"rxvt",       "\x1b[25~",          {{0x00, 0x56}}},
    {"rxvt",       "\x1b[28~",          {{0x00, 0x58}}},
    {"rxvt",       "\x1b[34~",          {{0x00, 0x5D}}},
    {"rxvt",       "\x1b\x1b[A",        {{0x00, 0x98}}},
    // The Linux console: F1 to F5, Home and End as 1 and 4.
    {"linux",      "\x1b[[A",           {{0x00, 0x3B}}},
    {"linux",      "\x1b[[E",           {{0x00, 0x3F}}},
    {"linux",      "\x1b[1~\x1b[4~",    {{0x00, 0x47}, {0x00, 0x4F}}},
    // screen and PuTTY.
    {"screen",     "\x1b[1~\x1b[4~",    {{0x00, 0x47}, {0x00, 0x4F}}},
    {"PuTTY",      "\x1b[12~\x1b[14~",  {{0x00, 0x3C}, {0x00, 0x3E}}},
    {"PuTTY",      "\x1bOD",            {{0x00, 0x4B}}},
    {"PuTTY",      "\x1b\x1b[11~",      {{0x00, 0x68}}},
    // UTF-8 text to CP437.
    {"UTF-8",      "\xc3\xa9",          {{0x82, 0x00}}},
    {"UTF-8",      "\xe2\x96\x91",      {{0xB0, 0x00}}},
    {"UTF-8",      "\xe2\x86\x94",      {{0x1D, 0x00}}},
    {"UTF-8",      "\xc2\xb0" "C",      {{0xF8, 0x00}, {0x43, 0x2E}}},
    {"UTF-8",      "\xe2\x82\xac",      {}},
    {"UTF-8",      "\xff" "a",          {{0x61, 0x1E}}},
    {"UTF-8",      "\xc3" "a",          {{0x61, 0x1E}}},
    {"Latin-1",    "\xe9" "x",          {{0x78, 0x2D}}},
    {"Latin-1",    "\xf0" "ab",         {{0x61, 0x1E}, {0x62, 0x30}}},
    // Sequences that are no key are dropped whole.
    {"unknown",    "\x1b[99~",          {}},
    {"unknown",    "\x1b[200~",         {}},
    {"unknown",    "\x1b[12;40R",       {}},
    {"unknown",    "\x1b[5;5;5X",       {}},
    {"unknown",    "\x1b[>1;10;0c",     {}},
    {"unknown",    "\x1b[1;5",          {}},
    {"unknown",    "\x1b[?1;2c" "x",    {{0x78, 0x2D}}},
    {"unknown",    "\x1bO",             {{0x00, 0x18}}},
    {"broken",     "\x1b[1\x1b[B",      {{0x00, 0x50}}},
    // The kitty protocol.
    {"kitty",      "\x1b[97u",          {{0x61, 0x1E}}},
    {"kitty",      "\x1b[97;2u",        {{0x41, 0x1E}}},
    {"kitty",      "\x1b[97:65;2u",     {{0x41, 0x1E}}},
    {"kitty",      "\x1b[97;2;65u",     {{0x41, 0x1E}}},
    {"kitty",      "\x1b[97;65u",       {{0x41, 0x1E}}},
    {"kitty",      "\x1b[49;2u",        {{0x21, 0x02}}},
    {"kitty",      "\x1b[97;5u",        {{0x01, 0x1E}}},
    {"kitty",      "\x1b[97;3u",        {{0x00, 0x1E}}},
    {"kitty",      "\x1b[49;3u",        {{0x00, 0x78}}},
    {"kitty",      "\x1b[1089::99;5u",  {{0x03, 0x2E}}},
    {"kitty",      "\x1b[233;1;233u",   {{0x82, 0x00}}},
    {"kitty",      "\x1b[113;1;64u",    {{0x40, 0x10}}},
    {"kitty",      "\x1b[27u",          {{0x1B, 0x01}}},
    {"kitty",      "\x1b[13u\x1b[9u",   {{0x0D, 0x1C}, {0x09, 0x0F}}},
    {"kitty",      "\x1b[127u",         {{0x08, 0x0E}}},
    {"kitty",      "\x1b[127;5u",       {{0x7F, 0x0E}}},
    {"kitty",      "\x1b[9;2u",         {{0x00, 0x0F}}},
    {"kitty",      "\x1b[13;3u",        {{0x00, 0x1C}}},
    {"kitty",      "\x1b[97;1:2u",      {{0x61, 0x1E}}},
    {"kitty",      "\x1b[97;1:3u",      {}},
    {"kitty",      "\x1b[1;5:1D",       {{0x00, 0x73}}},
    {"kitty",      "\x1b[1;1:3A",       {}},
    {"kitty",      "\x1b[13~",          {{0x00, 0x3D}}},
    {"kitty",      "\x1b[57399u",       {{0x30, 0x52}}},
    {"kitty",      "\x1b[57414u",       {{0x0D, 0x1C}}},
    {"kitty",      "\x1b[57417u",       {{0x00, 0x4B}}},
    {"kitty",      "\x1b[57441u",       {}},
    {"kitty",      "\x1b[57428u",       {}},
};
// clang-format on

TEST(KeyDecoder, TerminalSequencesGiveBiosPairs) {
  // Takes each row as a single read followed by silence. The row "a\x1b[Ab", for example, has to
  // give a (61,1E), Up (00,48) and b (62,30), so the letter after the sequence must not be
  // swallowed by it.
  for (const Case& c : Cases) {
    // Many rows share a family name, so the bytes are added to tell which one failed.
    SCOPED_TRACE(std::string(c.who) + ": " + Printable(c.bytes));
    std::vector<Pair> keys = Keys(DecodeAll(c.bytes));
    // Both lists are written out in hex, as GoogleTest has no printer for Pair and would dump its
    // raw bytes.
    EXPECT_EQ(keys, c.keys) << "got " << Show(keys) << " want " << Show(c.keys);
  }
}

// Runs the same table through the decoder a byte at a time. The expected keys do not change, so
// where the reads happen to break must not affect the result: no key may come early from a prefix,
// and none may come twice.
TEST(KeyDecoder, SequencesSplitAcrossReadsDecodeOnce) {
  for (const Case& c : Cases) {
    // A single byte cannot be split, and the whole-read test has already covered it.
    if (c.bytes.size() < 2) continue;
    SCOPED_TRACE(std::string(c.who) + ": " + Printable(c.bytes));
    // One byte a read, a millisecond apart: well within the Esc timeout.
    KeyDecoder decoder;
    // Gathers the events of all the reads of a row, so a key given too early stays in the list and
    // shows up in the comparison.
    std::vector<InputEvent> events;
    uint64_t now = 0;
    for (char byte : c.bytes) {
      auto b = static_cast<uint8_t>(byte);
      decoder.Feed(&b, 1, now, events);
      now += 1000;
      // Asks for a timeout after each byte, while a sequence may be half read. One millisecond of
      // silence must not turn the ESC of "\x1b[A" into an Esc key.
      decoder.Expire(now, events);
    }
    // A full timeout beyond the last read. Rows such as "\x1b\x1b", "\x1bO" and "\x1b[1;5" are
    // settled by silence alone, as more bytes could still have followed.
    decoder.Expire(now + KeyDecoder::EscTimeoutUs, events);
    EXPECT_EQ(Keys(events), c.keys) << "got " << Show(Keys(events));
  }
}

// Pins the timeout to the microsecond. The ESC arrives at one second and not at 0, so a deadline
// that was not counted from the time of the read would show.
TEST(KeyDecoder, LoneEscIsAKeyOnlyAfterTheSilence) {
  KeyDecoder decoder;
  std::vector<InputEvent> events;
  uint8_t esc = 0x1B;
  decoder.Feed(&esc, 1, 1'000'000, events);
  EXPECT_EQ(decoder.DeadlineUs(), 1'000'000 + KeyDecoder::EscTimeoutUs);
  // One microsecond early nothing may come out; at the deadline itself, two lines on, the key
  // must. The limit is thus inclusive.
  decoder.Expire(1'000'000 + KeyDecoder::EscTimeoutUs - 1, events);
  EXPECT_TRUE(events.empty());
  decoder.Expire(1'000'000 + KeyDecoder::EscTimeoutUs, events);
  EXPECT_EQ(Keys(events), (std::vector<Pair>{{0x1B, 0x01}}));
  // With nothing pending the deadline is the largest time there is, so a caller that takes the
  // earliest of several deadlines needs no special case.
  EXPECT_EQ(decoder.DeadlineUs(), UINT64_MAX);
}

// The other side of the limit: the rest of the sequence comes one microsecond before the ESC would
// have become a key. The result has to be Down alone, with no (1B,01) in front of it.
TEST(KeyDecoder, EscFollowedInTimeStartsASequence) {
  KeyDecoder decoder;
  std::vector<InputEvent> events;
  const uint8_t esc = 0x1B;
  const uint8_t rest[] = {'[', 'B'};
  decoder.Feed(&esc, 1, 0, events);
  decoder.Expire(KeyDecoder::EscTimeoutUs - 1, events);
  decoder.Feed(rest, 2, KeyDecoder::EscTimeoutUs - 1, events);
  EXPECT_EQ(Keys(events), (std::vector<Pair>{{0x00, 0x50}}));
}

// The same two bytes in one read are Alt+x, (00,2D). Here the silence between them makes them Esc
// and a plain x.
TEST(KeyDecoder, EscThenALateLetterIsTwoKeys) {
  KeyDecoder decoder;
  std::vector<InputEvent> events;
  const uint8_t esc = 0x1B;
  const uint8_t letter = 'x';
  decoder.Feed(&esc, 1, 0, events);
  // This call settles the ESC before the letter is fed; the order of the three calls is that of a
  // user who pauses between two keys.
  decoder.Expire(KeyDecoder::EscTimeoutUs, events);
  decoder.Feed(&letter, 1, KeyDecoder::EscTimeoutUs + 5000, events);
  EXPECT_EQ(Keys(events), (std::vector<Pair>{{0x1B, 0x01}, {0x78, 0x2D}}));
}

// A D right after these bytes would complete Ctrl+Left, (00,73). Once the wait is over the start
// is discarded, and its characters must not appear as typed text: no Esc, no [ and no digits.
TEST(KeyDecoder, UnfinishedSequenceIsDroppedWholeAtTheTimeout) {
  KeyDecoder decoder;
  std::vector<InputEvent> events;
  const std::string start = "\x1b[1;5";
  decoder.Feed(reinterpret_cast<const uint8_t*>(start.data()), start.size(), 0, events);
  decoder.Expire(KeyDecoder::EscTimeoutUs, events);
  EXPECT_TRUE(events.empty());
  // Checked apart from the empty event list, since bytes still held here would join the D fed next
  // and turn it into an arrow.
  EXPECT_EQ(decoder.PendingBytes(), 0u);
  const uint8_t late = 'D';
  decoder.Feed(&late, 1, 2 * KeyDecoder::EscTimeoutUs, events);
  EXPECT_EQ(Keys(events), (std::vector<Pair>{{0x44, 0x20}}));  // a D typed later
}

// A sequence that never ends must not make the decoder hold ever more bytes. The input is 202
// bytes long, ESC [ and 200 digits, with no final byte.
TEST(KeyDecoder, OverlongSequenceIsDroppedWithoutWaiting) {
  KeyDecoder decoder;
  std::vector<InputEvent> events;
  std::string garbage = "\x1b[" + std::string(200, '1');
  decoder.Feed(reinterpret_cast<const uint8_t*>(garbage.data()), garbage.size(), 0, events);
  // Checked before Expire, so it is the feeding itself that has to keep the pending bytes below
  // the limit.
  EXPECT_LT(decoder.PendingBytes(), KeyDecoder::MaxSequence);
  decoder.Expire(KeyDecoder::EscTimeoutUs, events);
  // None of the 200 digits may turn up as a typed 1, neither while feeding nor after the silence.
  EXPECT_TRUE(Keys(events).empty());
}

TEST(KeyDecoder, TerminalAnswersAreEventsNotKeys) {
  std::vector<InputEvent> events =
      DecodeAll("\x1b[?31u\x1b[?7;2$y\x1b[?25;1$y\x1b[?62;22c\x1b[O\x1b[I");
  // ASSERT stops the test here, as the lines below index the events and would read past the end of
  // a shorter list.
  ASSERT_EQ(events.size(), 6u);
  EXPECT_EQ(events[0].kind, InputEvent::Kind::KittyFlags);
  EXPECT_EQ(events[0].value, 31);
  EXPECT_EQ(events[1].kind, InputEvent::Kind::ModeReport);
  // For "\x1b[?7;2$y" the mode number 7 goes to mode and the state 2 to value. The next answer,
  // for mode 25, shows that the two are not mixed up between reports.
  EXPECT_EQ(events[1].mode, 7);
  EXPECT_EQ(events[1].value, 2);
  EXPECT_EQ(events[2].mode, 25);
  EXPECT_EQ(events[2].value, 1);
  EXPECT_EQ(events[3].kind, InputEvent::Kind::DeviceAttributes);
  EXPECT_EQ(events[4].kind, InputEvent::Kind::FocusLost);
  EXPECT_EQ(events[5].kind, InputEvent::Kind::FocusGained);
}

// A report from row 1 looks like F3 with modifiers (CSI 1 ; 2 R is Shift+F3): it is a
// report only while reports are awaited, and only as many as are; the device attributes,
// which come after them, end the wait for reports that never came.
TEST(KeyDecoder, AnAwaitedCursorReportIsNoKey) {
  // In the last case three reports are awaited and two come; the device attributes then cancel the
  // third, so CSI 1 ; 2 R is Shift+F3, (00,56), again. With none awaited, CSI 1 ; 3 R is Alt+F3,
  // (00,6A).
  const struct {
    const char* name;
    int awaited;
    std::string bytes;
    int reports;             // cursor reports decoded, each at row 1, column 3
    std::vector<Pair> keys;  // keys decoded
  } cases[] = {
      {"awaited", 1, "\x1b[1;3R", 1, {}},
      {"awaited, then a key", 1, "\x1b[1;3R\x1b[1;2R", 1, {{0x00, 0x56}}},
      {"three awaited", 3, "\x1b[1;3R\x1b[1;3R\x1b[1;3R\x1b[1;2R", 3, {{0x00, 0x56}}},
      {"not awaited", 0, "\x1b[1;3R", 0, {{0x00, 0x6A}}},
      {"no report before the attributes", 1, "\x1b[?62c\x1b[1;2R", 0, {{0x00, 0x56}}},
      {"two of three before the attributes",
       3,
       "\x1b[1;3R\x1b[1;3R\x1b[?62c\x1b[1;2R",
       2,
       {{0x00, 0x56}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KeyDecoder decoder;
    // Has to come before the bytes are fed: a report that is decoded while none is awaited has
    // already become a key.
    decoder.AwaitCursorReports(c.awaited);
    std::vector<InputEvent> events;
    decoder.Feed(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), 0, events);
    int reports = 0;
    for (const InputEvent& event : events) {
      // Keystrokes are compared further down, and the device attributes add an event of their own
      // that is not counted here.
      if (event.kind != InputEvent::Kind::CursorReport) continue;
      ++reports;
      // A cursor report uses the same two fields as a mode report: mode holds the row and value
      // the column.
      EXPECT_EQ(event.mode, 1);
      EXPECT_EQ(event.value, 3);
    }
    EXPECT_EQ(reports, c.reports);
    EXPECT_EQ(Show(Keys(events)), Show(c.keys));
  }
}

// The state in the answer is no plain flag: 0, 1 and 3 count as set, 2 and 4 as reset, so neither
// a test for nonzero nor one for 1 would do.
TEST(KeyDecoder, ModeAnswersSaySetOrReset) {
  const struct {
    const char* answer;
    bool set;
  } cases[] = {
      {"\x1b[?7;0$y", true},   // not recognised: as usual, on
      {"\x1b[?7;1$y", true},   // set
      {"\x1b[?7;2$y", false},  // reset
      {"\x1b[?7;3$y", true},   // permanently set
      {"\x1b[?7;4$y", false},  // permanently reset
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Printable(c.answer));
    std::vector<InputEvent> events = DecodeAll(c.answer);
    // Guards the index on the next line, and shows that an answer gives one event and no stray
    // keys.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(ModeReportSaysSet(events[0].value), c.set);
  }
}

// The scan code tells the keypad from the main keys: 1 on the keypad is (31,4F), while the table
// above has (31,02) for the 1 of the top row. Shift turns KP_LEFT into the digit on the same key,
// (34,4B), and Ctrl gives the code of Ctrl+Left, (00,73).
TEST(KeyDecoder, EveryKeypadKeyGivesItsPcKey) {
  // SS3 in application keypad mode, and kitty's KP_ numbers: what the PC keypad gives with
  // Num Lock on (the digits) or off (the moving keys), the keypad's own scan codes.
  const Case cases[] = {
      {"SS3 *", "\x1bOj", {{0x2A, 0x37}}},
      {"SS3 +", "\x1bOk", {{0x2B, 0x4E}}},
      {"SS3 ,", "\x1bOl", {{0x2C, 0x53}}},
      {"SS3 -", "\x1bOm", {{0x2D, 0x4A}}},
      {"SS3 .", "\x1bOn", {{0x2E, 0x53}}},
      {"SS3 /", "\x1bOo", {{0x2F, 0x35}}},
      {"SS3 0", "\x1bOp", {{0x30, 0x52}}},
      {"SS3 1", "\x1bOq", {{0x31, 0x4F}}},
      {"SS3 2", "\x1bOr", {{0x32, 0x50}}},
      {"SS3 3", "\x1bOs", {{0x33, 0x51}}},
      {"SS3 4", "\x1bOt", {{0x34, 0x4B}}},
      {"SS3 5", "\x1bOu", {{0x35, 0x4C}}},
      {"SS3 6", "\x1bOv", {{0x36, 0x4D}}},
      {"SS3 7", "\x1bOw", {{0x37, 0x47}}},
      {"SS3 8", "\x1bOx", {{0x38, 0x48}}},
      {"SS3 9", "\x1bOy", {{0x39, 0x49}}},
      {"SS3 =", "\x1bOX", {{0x3D, 0x0D}}},
      {"SS3 Enter", "\x1bOM", {{0x0D, 0x1C}}},
      {"KP_0", "\x1b[57399u", {{0x30, 0x52}}},
      {"KP_5", "\x1b[57404u", {{0x35, 0x4C}}},
      {"KP_9", "\x1b[57408u", {{0x39, 0x49}}},
      {"KP_DECIMAL", "\x1b[57409u", {{0x2E, 0x53}}},
      {"KP_DIVIDE", "\x1b[57410u", {{0x2F, 0x35}}},
      {"KP_MULTIPLY", "\x1b[57411u", {{0x2A, 0x37}}},
      {"KP_SUBTRACT", "\x1b[57412u", {{0x2D, 0x4A}}},
      {"KP_ADD", "\x1b[57413u", {{0x2B, 0x4E}}},
      {"KP_ENTER", "\x1b[57414u", {{0x0D, 0x1C}}},
      {"KP_ENTER Alt", "\x1b[57414;3u", {{0x00, 0xA6}}},
      {"KP_EQUAL", "\x1b[57415u", {{0x3D, 0x0D}}},
      {"KP_SEPARATOR", "\x1b[57416u", {{0x2C, 0x53}}},
      {"KP_LEFT", "\x1b[57417u", {{0x00, 0x4B}}},
      {"KP_RIGHT", "\x1b[57418u", {{0x00, 0x4D}}},
      {"KP_UP", "\x1b[57419u", {{0x00, 0x48}}},
      {"KP_DOWN", "\x1b[57420u", {{0x00, 0x50}}},
      {"KP_PAGE_UP", "\x1b[57421u", {{0x00, 0x49}}},
      {"KP_PAGE_DOWN", "\x1b[57422u", {{0x00, 0x51}}},
      {"KP_HOME", "\x1b[57423u", {{0x00, 0x47}}},
      {"KP_END", "\x1b[57424u", {{0x00, 0x4F}}},
      {"KP_INSERT", "\x1b[57425u", {{0x00, 0x52}}},
      {"KP_DELETE", "\x1b[57426u", {{0x00, 0x53}}},
      {"KP_BEGIN", "\x1b[57427u", {{0x00, 0x4C}}},
      {"KP_LEFT Ctrl", "\x1b[57417;5u", {{0x00, 0x73}}},
      {"KP_LEFT Shift types 4", "\x1b[57417;2u", {{0x34, 0x4B}}},
  };
  for (const Case& c : cases) {
    // In these rows who names the key and not a terminal family, so it is enough to identify the
    // case.
    SCOPED_TRACE(c.who);
    EXPECT_EQ(Show(Keys(DecodeAll(c.bytes))), Show(c.keys));
  }
}

// In "57441;2:3" the 2 is the modifier field, one more than the bit for Shift, and the 3 after the
// colon is the event type, a release. A type of 1, or none at all, is a press.
TEST(KeyDecoder, KittyModifierKeysArePressesAndReleases) {
  std::vector<InputEvent> events =
      DecodeAll("\x1b[57441u\x1b[57441;2:3u\x1b[57448;1:1u\x1b[57453u\x1b[57358u");
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events[0].kind, InputEvent::Kind::ModifierPress);
  EXPECT_EQ(events[0].modifier, ModifierKey::LeftShift);
  EXPECT_EQ(events[1].kind, InputEvent::Kind::ModifierRelease);
  // The release names its key as well, so that letting go of one Shift can be told from letting go
  // of the other.
  EXPECT_EQ(events[1].modifier, ModifierKey::LeftShift);
  EXPECT_EQ(events[2].modifier, ModifierKey::RightCtrl);
  EXPECT_EQ(events[3].modifier, ModifierKey::RightAlt);  // AltGr
  EXPECT_EQ(events[4].modifier, ModifierKey::CapsLock);
}

}  // namespace
}  // namespace daltrove
