// The menu engine: menus of items on a stack, the highlight moved by cursor keys and
// links, hot keys, the hint line, and the hand-back of Left and Right from a pull-down
// to the bar beneath it.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "ui/Keyboard.h"

namespace daltrove {

// A text of at most N characters kept inside its record: a length byte, then the
// characters, so that the record needs no storage of its own.
template <uint8_t N>
struct ShortText {
  uint8_t length;  // characters in use
  char chars[N];   // the characters; those past length mean nothing

  std::string_view View() const { return {chars, length}; }
  void Assign(std::string_view text) {
    length = static_cast<uint8_t>(text.size() < N ? text.size() : N);
    std::memcpy(chars, text.data(), length);
  }
};

enum MenuKind : uint8_t { Bar = 0, PullDown = 1, Standalone = 2 };

struct MenuItem {
  ShortText<40> label;  // displayed label: a space, the label, spaces to the label width
  ShortText<80> hint;   // displayed hint: the hint, a full stop, spaces to the hint width
  uint16_t number;      // 1 for the first item, then one more than the item before
  uint16_t hotPos;      // position of the hot-key character in the label as given
  uint16_t column;      // screen column of the label's leading space
  uint16_t row;         // screen row of the label
  uint16_t upNumber;    // number of the item Up moves to
  uint16_t downNumber;  // number of the item Down moves to
  MenuItem* up;         // the item Up moves to; the item itself until MenuShow
  MenuItem* down;       // the item Down moves to; the item itself until MenuShow
  MenuItem* prev;       // previous item in the ring
  MenuItem* next;       // next item in the ring
};

struct Menu {
  MenuItem* firstItem;       // first item of the ring; none while empty
  MenuItem* currentItem;     // the highlighted item
  MenuKind kind;             // what Left and Right do
  uint16_t labelWidth;       // labels filled out to this width; 0: one space each side
  uint16_t hintWidth;        // hints filled out to this width
  uint16_t hintColumn;       // where the hint line starts; 0: no hint
  uint16_t hintRow;          // row of the hint line
  uint16_t normalAttr;       // label of an item not highlighted
  uint16_t hotAttr;          // its hot-key character
  uint16_t selectedAttr;     // label of the highlighted item
  uint16_t selectedHotAttr;  // its hot-key character
  uint16_t hintAttr;         // the hint line
  IdleProc idle;             // called while MenuRun waits; may be none
  Menu* previous;            // the menu beneath on the stack
};

extern Menu* CurrentMenu;       // the top of the menu stack; none at start
extern KeyCode PendingMenuKey;  // 0, or Left/Right handed from a pull-down to the bar

void MenuBegin(MenuKind kind, uint16_t labelWidth, uint16_t hintWidth, uint16_t hintColumn,
               uint16_t hintRow, uint16_t normalAttr, uint16_t hotAttr, uint16_t selectedAttr,
               uint16_t selectedHotAttr, uint16_t hintAttr, IdleProc idle);
void MenuAddItem(std::string_view label, std::string_view hint, uint16_t hotPos, uint16_t column,
                 uint16_t row, uint16_t upNumber, uint16_t downNumber);
// Obtains and fills one item for CurrentMenu (fault 231 when the heap is exhausted);
// MenuAddItem links it into the ring.
MenuItem* BuildItem(std::string_view label, std::string_view hint, uint16_t hotPos, uint16_t column,
                    uint16_t row, uint16_t upNumber, uint16_t downNumber);
void MenuShow();
void MenuRun(uint16_t& itemNumber, KeyCode& key);
void MenuKey(KeyCode& key, bool& done);
void MenuEnd();
MenuItem* FindItem(uint16_t n);
MenuItem* FindHotKey(KeyCode key);
void DrawItemNormal(MenuItem* item);
void DrawItemSelected(MenuItem* item);

// Puts CurrentMenu and PendingMenuKey back to their state at program load.
void ResetMenuState();

}  // namespace daltrove
