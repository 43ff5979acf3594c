// The menu engine: menus of items on a stack, the highlight moved by cursor keys and
// links, hot keys, the hint line, and the hand-back of Left and Right from a pull-down
// to the bar beneath it.
#pragma once

#include <cstdint>
#include <string_view>

#include "ui/Keyboard.h"

namespace daltrove {

enum MenuKind : uint8_t { Bar = 0, PullDown = 1, Standalone = 2 };

struct MenuItem {
  char label[41];       // displayed label: a space, the label, spaces to the label width
  char hint[81];        // displayed hint: the hint, a full stop, spaces to the hint width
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

extern Menu* CurrentMenu;
extern KeyCode PendingMenuKey;

void MenuBegin(MenuKind kind, uint16_t labelWidth, uint16_t hintWidth, uint16_t hintColumn,
               uint16_t hintRow, uint16_t normalAttr, uint16_t hotAttr, uint16_t selectedAttr,
               uint16_t selectedHotAttr, uint16_t hintAttr, IdleProc idle);
void MenuAddItem(std::string_view label, std::string_view hint, uint16_t hotPos,
                 uint16_t column, uint16_t row, uint16_t upNumber, uint16_t downNumber);
void MenuShow();
void MenuRun(uint16_t& itemNumber, KeyCode& key);
void MenuEnd();
MenuItem* FindItem(uint16_t n);
MenuItem* FindHotKey(KeyCode key);
void DrawItemNormal(MenuItem* item);
void DrawItemSelected(MenuItem* item);

void ResetMenuState();

}  // namespace daltrove
