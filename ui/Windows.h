// Frames in eight border styles with shadows, boxes that grow from their centre, and
// the window stack: boxes put over the screen that give back what they covered.
#pragma once

#include <cstdint>

namespace daltrove {

constexpr uint8_t ShadowAttr = 7;

// The border styles of DrawFrame; a number past 8 counts round again from 1.
enum FrameStyle : uint8_t {
  DoubleFrame = 1,      // double lines all round
  SingleFrame = 2,      // single lines all round
  DoubleTopFrame = 3,   // double lines across, single down the sides
  DoubleSideFrame = 4,  // single lines across, double down the sides
  BlockFrame = 5,       // half blocks: the top row's lower halves, the bottom row's upper
  RaisedFrame = 6,      // single lines top and left, double lines bottom and right
  SolidFrame = 7,       // solid blocks, with half blocks along the top and the bottom
  SpaceFrame = 8,       // spaces: a frame shown by its attribute only
};

struct Window {
  uint8_t column;  // top-left cell of the area saved beneath, where it goes back
  uint8_t row;
  Window* next;  // the window beneath
};

extern Window* WindowStack;

void DrawFrame(bool clear, uint8_t left, uint8_t top, uint8_t right, uint8_t bottom,
               FrameStyle style, uint8_t frameAttr, uint8_t fillAttr, bool shadow);
void ExplodeFrame(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom, FrameStyle style,
                  uint8_t frameAttr, uint8_t fillAttr, bool shadow);
void OpenWindow(bool explode, uint8_t left, uint8_t top, uint8_t right, uint8_t bottom,
                uint8_t fillAttr, FrameStyle style, uint8_t frameAttr);
void CloseWindow();

// Puts the window stack back to its state at program load.
void ResetWindowState();

}  // namespace daltrove
