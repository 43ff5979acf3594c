// The entry field: a one-line field of fixed width that takes characters from an
// allowed set, deletes with BackSpace, Left and Del, and hands every other ending key
// back to its caller. Its destructor and idle operation are virtual.
#pragma once

#include <bitset>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>

#include "ui/Keyboard.h"

namespace daltrove {

using CharSet = std::bitset<256>;  // one bit for each character code

CharSet MakeCharSet(std::string_view chars);

class ScreenField {
 public:
  // Obtains a field of type T (this type or one derived from it, constructible from
  // the same values) from the run time's heap, fault::ScreenField when there is none, and stores
  // the values; the text is cut to width. Draws nothing.
  template <class T = ScreenField>
  static T* Init(std::string_view text, uint8_t column, uint8_t row, uint8_t width,
                 const CharSet& allowed, bool upcase, uint8_t attr) {
    void* block = Obtain(sizeof(T));
    T* field = new (block) T(text, column, row, width, allowed, upcase, attr);
    static_cast<ScreenField*>(field)->blockBytes_ = sizeof(T);
    return field;
  }
  virtual void Done();  // hides the cursor and gives the field back to the heap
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
  static void* Obtain(uint16_t bytes);  // AllocateOrFault with fault::ScreenField

  uint8_t length_;       // length of the entered text, never more than width
  char text_[255];       // the entered text's characters
  uint8_t column_;       // screen column of the first cell
  uint8_t row_;          // screen row
  uint8_t width_;        // cells, and the longest text
  CharSet allowed_;      // characters that may be typed
  bool upcase_;          // a to z stored as A to Z
  uint8_t attr_;         // attribute of all cells
  bool finished_;        // set by the key that ends Edit
  uint16_t blockBytes_;  // size of the heap block that holds the object, for Done
};

}  // namespace daltrove
