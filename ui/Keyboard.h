// Keyboard waits and the four speaker effects: reading a key as a KeyCode, the modifier
// test, waiting for a key, the two pauses a key can end, and the clicks and sweeps that
// play when sound effects are on.
#pragma once

#include <cstdint>

namespace daltrove {

using KeyCode = uint8_t;  // a character, or an extended key's scan code plus 128
using IdleProc = void (*)();

namespace key {
constexpr KeyCode BackSpace = 8;
constexpr KeyCode Enter = 13;
constexpr KeyCode Esc = 27;
constexpr KeyCode F1 = 187;
constexpr KeyCode F10 = 196;
constexpr KeyCode Home = 199;
constexpr KeyCode Up = 200;
constexpr KeyCode PgUp = 201;
constexpr KeyCode Left = 203;
constexpr KeyCode Right = 205;
constexpr KeyCode End = 207;
constexpr KeyCode Down = 208;
constexpr KeyCode PgDn = 209;
constexpr KeyCode Del = 211;
}  // namespace key

extern bool SoundOn;

KeyCode ReadKeyCode();
bool ModifierDown();
KeyCode WaitKey(IdleProc idle);
KeyCode PauseKey(uint16_t milliseconds, IdleProc idle);
KeyCode PauseKeyGuarded(uint16_t milliseconds, IdleProc idle);
// The part of a guarded pause in which keys are thrown away: its first quarter.
constexpr uint16_t GuardedPartMs(uint16_t milliseconds) {
  return milliseconds / 4;
}
void SoundError();
void SoundClick();
void SoundOpen();
void SoundClose();

}  // namespace daltrove
