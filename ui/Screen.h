// Screen output straight into text-mode video memory, with the CGA retrace wait under
// SnowCheck; the two stacks of saved runs and blocks; the cursor; and the saving and
// giving back of the user's whole screen, cursor and mode.
#pragma once

#include <cstdint>
#include <string_view>

#include "ui/Text.h"

namespace daltrove {

constexpr char HighlightMarker = '~';

struct SavedRun {
  uint16_t count;  // number of cells
  uint8_t* cells;  // owned: character and attribute of each cell, in screen order
  SavedRun* next;  // the run beneath
};

struct SavedBlock {
  uint16_t width;    // columns
  uint16_t height;   // rows
  uint8_t* cells;    // owned: rows from top to bottom, each from left to right
  SavedBlock* next;  // the block beneath
};

struct ScreenState {
  bool saved;           // ScreenBegin ran and ScreenEnd has not
  uint8_t cursorStart;  // the user's cursor scan lines
  uint8_t cursorEnd;
  uint8_t cursorColumn;  // 0-based, as the BIOS gives them
  uint8_t cursorRow;
  uint16_t mode;  // LastTextMode at the start
};

extern SavedRun* RunStack;
extern SavedBlock* BlockStack;
extern ScreenState UserScreen;

void WriteAt(std::string_view text, uint16_t column, uint16_t row, uint8_t attr);
void WriteHighlighted(std::string_view text, uint16_t column, uint16_t row, uint8_t attr,
                      char marker, uint8_t highlightAttr);
void PaintAttr(uint16_t column, uint16_t row, uint16_t count, uint8_t attr);
void FillScreen(uint8_t ch, uint8_t attr);
void SaveRun(uint16_t column, uint16_t row, uint16_t count);
void RestoreRun(uint16_t column, uint16_t row);
void SaveBlock(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom);
void RestoreBlock(uint16_t left, uint16_t top);
uint16_t VideoSegment();
void CursorOn();
void CursorOff();
void SetCursorShape(uint8_t start, uint8_t end);
void SetCursorPos(uint8_t page, uint8_t column, uint8_t row);
void GetCursor(uint8_t page, uint8_t& start, uint8_t& end, uint8_t& column, uint8_t& row);
void ScreenBegin();
void ScreenEnd();

// Puts the screen layer's globals back to their state at program load.
void ResetScreenState();

}  // namespace daltrove
