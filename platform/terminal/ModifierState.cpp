// Modifier keys to BIOS flag bytes.

#include "platform/terminal/ModifierState.h"

namespace daltrove {

namespace {

// Turns modifier reports into a set of held keys plus lock states, from which the BIOS flag word
// is read. Decoded events and the console's shift state all go through Set, which reports whether
// that word changed. Events that confirm a held key also restart the clock that Expire and
// DeadlineUs measure from.
constexpr uint16_t Shifts = HeldBit(ModifierKey::LeftShift) | HeldBit(ModifierKey::RightShift);
constexpr uint16_t Ctrls = HeldBit(ModifierKey::LeftCtrl) | HeldBit(ModifierKey::RightCtrl);
constexpr uint16_t Alts = HeldBit(ModifierKey::LeftAlt) | HeldBit(ModifierKey::RightAlt);

// The Linux console's shift state bits (KG_* in linux/keyboard.h).
constexpr uint8_t ConsoleShift = 1 << 0;
constexpr uint8_t ConsoleAltGr = 1 << 1;
constexpr uint8_t ConsoleCtrl = 1 << 2;
constexpr uint8_t ConsoleAlt = 1 << 3;
constexpr uint8_t ConsoleShiftLeft = 1 << 4;
constexpr uint8_t ConsoleShiftRight = 1 << 5;
constexpr uint8_t ConsoleCtrlLeft = 1 << 6;
constexpr uint8_t ConsoleCtrlRight = 1 << 7;

}  // namespace

// Both parts are stored before the comparison, so a key and a lock changing together count as one
// change.
bool ModifierState::Set(uint16_t held, uint16_t locks) {
  uint16_t before = Flags();
  keys_.SetHeld(held);
  keys_.SetLocks(locks);
  return Flags() != before;
}

bool ModifierState::Apply(const InputEvent& event, uint64_t nowUs) {
  switch (event.kind) {
    case InputEvent::Kind::ModifierPress:
      lastEventUs_ = nowUs;
      return Set(keys_.Held() | HeldBit(event.modifier), keys_.Locks());
    case InputEvent::Kind::ModifierRelease:
      // A release restarts the clock too, giving keys still held another full StuckAfterUs.
      lastEventUs_ = nowUs;
      return Set(keys_.Held() & ~HeldBit(event.modifier), keys_.Locks());
    case InputEvent::Kind::KeyModifiers: {
      // A key event tells which modifiers are down: those it leaves out are up.
      uint16_t held = keys_.Held();
      // The report doesn't tell left from right, so it only clears, never presses. With both
      // Shifts and left Ctrl held, value 4 drops the Shifts and keeps Ctrl.
      if ((event.value & kitty::Shift) == 0) held &= ~Shifts;
      if ((event.value & kitty::Ctrl) == 0) held &= ~Ctrls;
      if ((event.value & (kitty::Alt | kitty::Meta)) == 0) held &= ~Alts;
      // Locks are replaced outright: a lock bit missing from the value turns that lock off.
      uint16_t locks = static_cast<uint16_t>((event.value & kitty::CapsLock ? CapsLockState : 0) |
                                             (event.value & kitty::NumLock ? NumLockState : 0));
      if (held != 0) lastEventUs_ = nowUs;  // the key confirms those still held
      return Set(held, locks);
    }
    case InputEvent::Kind::FocusLost:
      return Set(0, keys_.Locks());
    default:
      return false;
  }
}

bool ModifierState::ApplyConsoleState(uint8_t state) {
  uint16_t held = 0;
  if (state & ConsoleShiftLeft) held |= HeldBit(ModifierKey::LeftShift);
  if (state & ConsoleShiftRight) held |= HeldBit(ModifierKey::RightShift);
  // The sideless bit counts only when neither side is named: state 1 gives left Shift, 0x21 right
  // Shift alone.
  if ((state & ConsoleShift) && !(state & (ConsoleShiftLeft | ConsoleShiftRight))) {
    held |= HeldBit(ModifierKey::LeftShift);
  }
  if (state & ConsoleCtrlLeft) held |= HeldBit(ModifierKey::LeftCtrl);
  if (state & ConsoleCtrlRight) held |= HeldBit(ModifierKey::RightCtrl);
  if ((state & ConsoleCtrl) && !(state & (ConsoleCtrlLeft | ConsoleCtrlRight))) {
    held |= HeldBit(ModifierKey::LeftCtrl);
  }
  if (state & ConsoleAlt) held |= HeldBit(ModifierKey::LeftAlt);
  if (state & ConsoleAltGr) held |= HeldBit(ModifierKey::RightAlt);
  return Set(held, keys_.Locks());
}

bool ModifierState::Expire(uint64_t nowUs) {
  // The limit is inclusive, matching DeadlineUs: a press at 1,000,000 is let go at 6,000,000.
  // Locks stay.
  if (keys_.Held() == 0 || nowUs < lastEventUs_ + StuckAfterUs) return false;
  return Set(0, keys_.Locks());
}

uint64_t ModifierState::DeadlineUs() const {
  return keys_.Held() == 0 ? UINT64_MAX : lastEventUs_ + StuckAfterUs;
}

}  // namespace daltrove
