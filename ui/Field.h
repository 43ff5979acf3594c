// The entry field: a one-line field of fixed width that takes characters from an
// allowed set, deletes with BackSpace, Left and Del, and hands every other ending key
// back to its caller. Its destructor and idle operation are virtual.
#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

#include "ui/Keyboard.h"

namespace daltrove {

using CharSet = std::bitset<256>;

CharSet MakeCharSet(std::string_view chars);

class ScreenField {
 public:
  // Obtains the field from the heap (fault 236 when there is none) and stores the values.
  static ScreenField* Init(std::string_view text, uint8_t column, uint8_t row, uint8_t width,
                           const CharSet& allowed, bool upcase, uint8_t attr);
  virtual void Done();  // hides the cursor and gives the field back
  virtual void Idle();  // called while Edit waits for a key

  void Draw();
  void Show();
  void Edit(KeyCode& key);
  void SetText(std::string_view text);
  std::string GetText() const;

 protected:
  ScreenField(std::string_view text, uint8_t column, uint8_t row, uint8_t width,
              const CharSet& allowed, bool upcase, uint8_t attr);
  virtual ~ScreenField() = default;

 private:
  char text_[256];     // the entered text, never longer than width
  uint8_t length_;     // its length
  uint8_t column_;     // screen column of the first cell
  uint8_t row_;        // screen row
  uint8_t width_;      // cells, and the longest text
  CharSet allowed_;    // characters that may be typed
  bool upcase_;        // a to z stored as A to Z
  uint8_t attr_;       // attribute of all cells
  bool finished_;      // set by the key that ends Edit
};

}  // namespace daltrove
