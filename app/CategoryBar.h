// The category bar: the two-row box of twelve categories across the top of the screen,
// and its loop, the program's main loop, which opens each category's pull-down.
#pragma once

#include <cstdint>
#include <span>

namespace daltrove {

// One item of the bar.
struct BarItem {
  const char* label;  // the category's name
  uint8_t hotPos;     // 1-based place of the hot-key character in the label
  uint8_t column;     // screen column of the label's leading space
  uint8_t row;        // screen row
  uint8_t upDown;     // item number that both Up and Down move to
  const char* hint;   // hint line, without its full stop
  void (*open)();     // the category's pull-down procedure
};

// The twelve items in the order of addition, which is also the ring Left and Right follow.
extern const std::span<const BarItem> CategoryBarItems;

// Draws the bar's box and the help label, builds the bar's menu and shows it.
void BuildCategoryMenu();
// Runs the bar until Esc; its menu is still on the menu stack afterwards.
void RunCategoryMenu();

}  // namespace daltrove
