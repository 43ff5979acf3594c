// What every host hands the PC from its keyboard, and the one queue that hands it over.
// Each host turns its platform's events (terminal bytes, SDL events, the page's key
// events, a test's script) into HostInput; the queue then delivers it the same way
// everywhere: keys into the BIOS keyboard buffer, flag words into 0040:0017 and 0040:0018.
// After a change of the flag word the rest waits until the program next waits, so that
// it sees the flags between one change and the next: a press and its release that come
// in one batch are both seen, as they are on the PC, where the program polls the flags.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>

#include "platform/PcKeyboard.h"

namespace daltrove {

struct HostInput {
  enum class Kind : uint8_t {
    Key,     // key goes into the BIOS keyboard buffer
    Pasted,  // key goes in when the buffer has room; it and what follows wait till then
    Flags,   // the flag word is now flags
    Break,   // Ctrl-Break
    Action,  // a key of the host's own, which the program never sees (action says which)
  };
  Kind kind;
  KeyPair key;     // Key and Pasted: what the BIOS stores
  uint16_t flags;  // Flags: 0040:0017 in the low byte, 0040:0018 in the high byte
  uint8_t action;  // Action: the host's own number for it

  static constexpr HostInput Keystroke(KeyPair key) { return {Kind::Key, key, 0, 0}; }
  static constexpr HostInput PastedKey(KeyPair key) { return {Kind::Pasted, key, 0, 0}; }
  static constexpr HostInput FlagWord(uint16_t flags) { return {Kind::Flags, {}, flags, 0}; }
  static constexpr HostInput CtrlBreak() { return {Kind::Break, {}, 0, 0}; }
  static constexpr HostInput HostAction(uint8_t action) { return {Kind::Action, {}, 0, action}; }
  bool operator==(const HostInput&) const = default;
};

class InputQueue {
 public:
  void Add(const HostInput& input) { queue_.push_back(input); }
  // Hands the PC what is queued, in order, up to and with the next change of the flag
  // word, and the host its own actions; true when anything reached the PC.
  bool Deliver(const std::function<void(uint8_t action)>& act = {});
  // The program waits: what a flag change held back may go in.
  void Release() { holding_ = false; }
  // Forgets what is queued and held (a new run, the end of one).
  void Clear();
  bool Empty() const { return queue_.empty(); }
  // Keys the BIOS buffer had no room for, as the PC loses them.
  uint32_t Dropped() const { return dropped_; }

 private:
  std::deque<HostInput> queue_;  // in the order the keyboard gave it
  bool holding_ = false;         // a flag change went in: the rest waits for a wait
  uint32_t dropped_ = 0;
};

}  // namespace daltrove
