// Frames in eight border styles with shadows, boxes that grow from their centre, and
// the window stack: boxes put over the screen that give back what they covered.
#pragma once

#include <cstdint>

namespace daltrove {

constexpr uint8_t ShadowAttr = 7;

struct Window {
  uint8_t column;  // top-left cell of the area saved beneath, where it goes back
  uint8_t row;
  Window* next;  // the window beneath
};

extern Window* WindowStack;

void DrawFrame(bool clear, uint8_t left, uint8_t top, uint8_t right, uint8_t bottom, uint8_t style,
               uint8_t frameAttr, uint8_t fillAttr, bool shadow);
void ExplodeFrame(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom, uint8_t style,
                  uint8_t frameAttr, uint8_t fillAttr, bool shadow);
void OpenWindow(bool explode, uint8_t left, uint8_t top, uint8_t right, uint8_t bottom,
                uint8_t fillAttr, uint8_t style, uint8_t frameAttr);
void CloseWindow();

void ResetWindowState();

}  // namespace daltrove
