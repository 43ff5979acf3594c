// The page's screen: the kept frame's picture, kept up to date by cells.

#include "platform/web/PageScreen.h"

#include <cstring>

#include "platform/Display.h"
#include "platform/Font.h"

namespace daltrove {

bool PageScreen::Select(const CellSelection& selection) {
  if (selection == selection_) return false;
  selection_ = selection;
  return true;
}

namespace {

// The palette's colours as the four bytes R, G, B, A of a pixel in memory.
struct RgbaPalette {
  uint32_t colours[16];
  RgbaPalette() {
    for (int i = 0; i < 16; ++i) {
      const Rgb& c = CgaPalette[i];
      const uint8_t bytes[4] = {c.r, c.g, c.b, 0xFF};
      std::memcpy(&colours[i], bytes, 4);
    }
  }
};

// A rectangle of the picture into rgba a pixel at a time, through plain pointers: the page
// is made for size, and there the vector's and the array's accessors stay calls.
void PartToRgba(const Picture& picture, const PixelRect& part, uint32_t* rgba) {
  static const RgbaPalette palette;
  const uint8_t* pixels = picture.pixels.data();
  for (int y = part.y; y < part.y + part.h; ++y) {
    size_t at = static_cast<size_t>(y) * picture.width + part.x;
    const uint8_t* in = pixels + at;
    uint32_t* out = rgba + at;
    for (int x = 0; x < part.w; ++x) out[x] = palette.colours[in[x] & 0x0F];
  }
}

}  // namespace

const std::vector<PixelRect>& PageScreen::Draw(BlinkPhase phase) {
  const std::vector<PixelRect>& changed =
      picture_.Update(shown_.Kept(), VgaFont(), phase, selection_);
  const Picture& picture = picture_.Get();
  if (rgbaPixels_ != picture.pixels.size()) {
    rgbaPixels_ = picture.pixels.size();
    rgba_.reset(new uint32_t[rgbaPixels_]);  // a new size draws the whole picture
  }
  for (const PixelRect& part : changed) PartToRgba(picture, part, rgba_.get());
  drawn_ = phase;
  ++draws_;
  return changed;
}

}  // namespace daltrove
