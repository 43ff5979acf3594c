// The keyboard script and the scan codes of the keys that type each ASCII character.

#include "platform/headless/Script.h"

#include <cctype>
#include <string_view>

namespace daltrove {

uint8_t ScanCodeOf(char ch) {
  // Key rows of the PC keyboard: the scan code of the first character of each row.
  struct Row {
    std::string_view plain;
    std::string_view shifted;
    uint8_t firstScan;
  };
  static constexpr Row rows[] = {
      {"1234567890-=", "!@#$%^&*()_+", 0x02},
      {"qwertyuiop[]", "QWERTYUIOP{}", 0x10},
      {"asdfghjkl;'`", "ASDFGHJKL:\"~", 0x1E},
      {"\\zxcvbnm,./", "|ZXCVBNM<>?", 0x2B},
  };
  if (ch == ' ') return 0x39;
  if (ch == 13) return 0x1C;
  if (ch == 27) return 0x01;
  if (ch == 8) return 0x0E;
  if (ch == 9) return 0x0F;
  for (const Row& row : rows) {
    size_t at = row.plain.find(ch);
    if (at == std::string_view::npos) at = row.shifted.find(ch);
    if (at != std::string_view::npos) return static_cast<uint8_t>(row.firstScan + at);
  }
  if (ch >= 1 && ch <= 26) return ScanCodeOf(static_cast<char>('a' + ch - 1));  // Ctrl+letter
  return 0;
}

Script& Script::At(uint64_t ms) {
  nowUs_ = ms * 1000;
  return *this;
}

Script& Script::After(uint64_t ms) {
  nowUs_ += ms * 1000;
  return *this;
}

Script& Script::Gap(uint64_t ms) {
  gapUs_ = ms * 1000;
  return *this;
}

Script& Script::Key(Keystroke key) {
  events_.push_back({nowUs_, ScriptEvent::Key, key, 0});
  nowUs_ += gapUs_;
  return *this;
}

Script& Script::Key(char ch) {
  return Key(Keystroke{static_cast<uint8_t>(ch), ScanCodeOf(ch)});
}

Script& Script::Keys(std::initializer_list<Keystroke> list) {
  for (Keystroke key : list) Key(key);
  return *this;
}

Script& Script::Type(std::string_view text) {
  for (char ch : text) Key(ch);
  return *this;
}

Script& Script::Press(uint16_t modifiers) {
  flags_ |= modifiers;
  events_.push_back({nowUs_, ScriptEvent::Flags, {}, flags_});
  nowUs_ += gapUs_;
  return *this;
}

Script& Script::Release(uint16_t modifiers) {
  flags_ &= static_cast<uint16_t>(~modifiers);
  events_.push_back({nowUs_, ScriptEvent::Flags, {}, flags_});
  nowUs_ += gapUs_;
  return *this;
}

Script& Script::CtrlBreak() {
  events_.push_back({nowUs_, ScriptEvent::Break, {}, 0});
  nowUs_ += gapUs_;
  return *this;
}

}  // namespace daltrove
