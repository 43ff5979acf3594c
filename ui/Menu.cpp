// The menu engine. Menus and their items live in the run time's heap; the items of a
// menu form a ring in the order they were added. Only labels and the hint line are drawn:
// the box around a menu is the caller's.

#include "ui/Menu.h"

#include <algorithm>
#include <new>
#include <string>

#include "platform/Console.h"
#include "platform/Heap.h"
#include "ui/Faults.h"
#include "ui/Screen.h"
#include "ui/Text.h"

namespace daltrove {

Menu* CurrentMenu = nullptr;
KeyCode PendingMenuKey = 0;

namespace {

uint8_t LowByte(uint16_t attr) {
  return static_cast<uint8_t>(attr);
}

MenuItem* LastItem(const Menu& menu) {
  return menu.firstItem->prev;
}

// The hot-key character lies inside the displayed label when the caller keeps its limits;
// an item whose position falls outside has no hot key and no hot cell.
bool HasHotCell(const MenuItem& item) {
  return item.hotPos < item.label.length;
}

void Paint(const MenuItem& item, uint16_t attr, uint16_t hotAttr) {
  PaintAttr(item.column, item.row, item.label.length, LowByte(attr));
  if (HasHotCell(item)) PaintAttr(item.column + item.hotPos, item.row, 1, LowByte(hotAttr));
}

void WriteHint(const Menu& menu, const MenuItem& item) {
  WriteAt(item.hint.View(), menu.hintColumn, menu.hintRow, LowByte(menu.hintAttr));
}

// Moves the highlight to target with a click; nothing happens when it is already there.
void MoveTo(Menu& menu, MenuItem* target) {
  if (target == menu.currentItem) return;
  SoundClick();
  DrawItemNormal(menu.currentItem);
  menu.currentItem = target;
  DrawItemSelected(target);
}

}  // namespace

void ResetMenuState() {
  CurrentMenu = nullptr;
  PendingMenuKey = 0;
}

void MenuBegin(MenuKind kind, uint16_t labelWidth, uint16_t hintWidth, uint16_t hintColumn,
               uint16_t hintRow, uint16_t normalAttr, uint16_t hotAttr, uint16_t selectedAttr,
               uint16_t selectedHotAttr, uint16_t hintAttr, IdleProc idle) {
  void* block = AllocateOrFault(sizeof(Menu), fault::Menu);
  CurrentMenu = new (block) Menu{
      .firstItem = nullptr,
      .currentItem = nullptr,
      .kind = kind,
      .labelWidth = labelWidth,
      .hintWidth = hintWidth,
      .hintColumn = hintColumn,
      .hintRow = hintRow,
      .normalAttr = normalAttr,
      .hotAttr = hotAttr,
      .selectedAttr = selectedAttr,
      .selectedHotAttr = selectedHotAttr,
      .hintAttr = hintAttr,
      .idle = idle,
      .previous = CurrentMenu,
  };
}

MenuItem* BuildItem(std::string_view label, std::string_view hint, uint16_t hotPos, uint16_t column,
                    uint16_t row, uint16_t upNumber, uint16_t downNumber) {
  void* block = AllocateOrFault(sizeof(MenuItem), fault::Menu);
  auto* item = new (block) MenuItem{};
  const Menu& menu = *CurrentMenu;

  // Padded to labelWidth + 2 cells; a label wider than labelWidth + 1 is left unpadded.
  std::string shown = " " + std::string(label);
  if (menu.labelWidth == 0) {
    shown += ' ';
  } else {
    size_t width = std::min<size_t>(menu.labelWidth + 2u, 40);
    if (shown.size() < width) shown.resize(width, ' ');
  }
  item->label.Assign(shown);

  // Padded to exactly hintWidth cells (at most 80, the most a hint keeps).
  std::string hinted = std::string(hint) + ".";
  size_t hintCells = std::min<size_t>(menu.hintWidth, 80);
  if (hinted.size() < hintCells) hinted.resize(hintCells, ' ');
  item->hint.Assign(hinted);

  item->number = menu.firstItem == nullptr ? 1 : LastItem(menu)->number + 1;
  item->hotPos = hotPos;
  item->column = column;
  item->row = row;
  item->upNumber = upNumber;
  item->downNumber = downNumber;
  item->up = item;
  item->down = item;
  return item;
}

void MenuAddItem(std::string_view label, std::string_view hint, uint16_t hotPos, uint16_t column,
                 uint16_t row, uint16_t upNumber, uint16_t downNumber) {
  label = label.substr(0, 40);
  hint = hint.substr(0, 80);
  if (CurrentMenu == nullptr) return;
  MenuItem* item = BuildItem(label, hint, hotPos, column, row, upNumber, downNumber);
  Menu& menu = *CurrentMenu;
  if (menu.firstItem == nullptr) {
    menu.firstItem = item;
    item->prev = item;
    item->next = item;
    menu.currentItem = item;
  } else {
    MenuItem* last = LastItem(menu);
    item->prev = last;
    item->next = menu.firstItem;
    last->next = item;
    menu.firstItem->prev = item;
  }
}

MenuItem* FindItem(uint16_t n) {
  const Menu& menu = *CurrentMenu;
  if (menu.firstItem == nullptr || n == 0 || n > LastItem(menu)->number) return nullptr;
  MenuItem* item = menu.firstItem;
  while (item->number < n) item = item->next;
  return item;
}

// Visits items 2, 3, ..., n and then 1, so that of two items sharing a hot key the
// later one beats the first item wherever the highlight is.
MenuItem* FindHotKey(KeyCode key) {
  MenuItem* first = CurrentMenu->firstItem;
  MenuItem* item = first;
  do {
    item = item->next;
    if (HasHotCell(*item) && UpCase(static_cast<KeyCode>(item->label.chars[item->hotPos])) == key) {
      return item;
    }
  } while (item != first);
  return nullptr;
}

void DrawItemNormal(MenuItem* item) {
  Paint(*item, CurrentMenu->normalAttr, CurrentMenu->hotAttr);
}

void DrawItemSelected(MenuItem* item) {
  const Menu& menu = *CurrentMenu;
  Paint(*item, menu.selectedAttr, menu.selectedHotAttr);
  if (menu.hintColumn != 0) WriteHint(menu, *item);
}

void MenuShow() {
  if (CurrentMenu == nullptr || CurrentMenu->firstItem == nullptr) return;
  const Menu& menu = *CurrentMenu;
  MenuItem* item = menu.firstItem;
  do {
    if (MenuItem* up = FindItem(item->upNumber)) item->up = up;
    if (MenuItem* down = FindItem(item->downNumber)) item->down = down;
    WriteAt(item->label.View(), item->column, item->row, LowByte(menu.normalAttr));
    if (HasHotCell(*item)) {
      PaintAttr(item->column + item->hotPos, item->row, 1, LowByte(menu.hotAttr));
    }
    item = item->next;
  } while (item != menu.firstItem);
  DrawItemSelected(menu.firstItem);
}

// One extended key inside MenuRun: moves the highlight, or ends the run (done) with key.
void MenuKey(KeyCode& key, bool& done) {
  Menu& menu = *CurrentMenu;
  uint16_t hintColumn = menu.hintColumn;
  MenuItem* target = menu.currentItem;
  switch (key) {
    case key::Up:
      target = menu.currentItem->up;
      break;
    case key::Down:
      target = menu.currentItem->down;
      break;
    case key::Home:
    case key::PgUp:
      target = menu.firstItem;
      break;
    case key::End:
    case key::PgDn:
      target = LastItem(menu);
      break;
    case key::Left:
    case key::Right:
      if (menu.kind == Bar) {
        target = key == key::Left ? menu.currentItem->prev : menu.currentItem->next;
        // A key handed back by a pull-down: move without the hint and open the next one.
        if (PendingMenuKey == key) {
          menu.hintColumn = 0;
          PendingMenuKey = 0;
          key = key::Enter;
          done = true;
        }
      } else if (menu.kind == PullDown) {
        PendingMenuKey = key;
        key = key::Esc;
        done = true;
      } else {
        PendingMenuKey = 0;
      }
      break;
    default:
      done = true;
      break;
  }
  MoveTo(menu, target);
  menu.hintColumn = hintColumn;
}

void MenuRun(uint16_t& itemNumber, KeyCode& key) {
  itemNumber = 0;
  key = 0;
  if (CurrentMenu == nullptr || CurrentMenu->firstItem == nullptr) return;
  Menu& menu = *CurrentMenu;
  bool done = false;
  while (!done) {
    if (PendingMenuKey == key::Left || PendingMenuKey == key::Right) {
      key = PendingMenuKey;
      MenuKey(key, done);
      continue;
    }
    if (menu.hintColumn != 0) WriteHint(menu, *menu.currentItem);
    if (menu.idle != nullptr) {
      while (!KeyAvailable()) menu.idle();
    }
    key = UpCase(ReadKeyChar());
    if (key == key::Enter || key == key::Esc) {
      SoundClick();
      done = true;
    } else if (key == 0) {
      key = static_cast<KeyCode>(ReadKeyChar() | 0x80);
      MenuKey(key, done);
    } else if (MenuItem* found = FindHotKey(key)) {
      SoundClick();
      if (found != menu.currentItem) {
        DrawItemNormal(menu.currentItem);
        menu.currentItem = found;
        DrawItemSelected(found);
      }
      key = key::Enter;
      done = true;
    }
  }
  itemNumber = menu.currentItem->number;
}

void MenuEnd() {
  if (CurrentMenu == nullptr) return;
  Menu* menu = CurrentMenu;
  if (menu->firstItem != nullptr) {
    LastItem(*menu)->next = nullptr;  // open the ring so the walk ends at the last item
    for (MenuItem* item = menu->firstItem; item != nullptr;) {
      MenuItem* next = item->next;
      Release(item, sizeof(MenuItem));
      item = next;
    }
  }
  CurrentMenu = menu->previous;
  Release(menu, sizeof(Menu));
}

}  // namespace daltrove
