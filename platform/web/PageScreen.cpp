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

// Every pair of palette colours as the eight bytes R, G, B, A, R, G, B, A of two pixels in
// memory, indexed by the first colour number in the low four bits and the second in the
// high four. The first picture is converted before the browser has compiled the page's
// code for speed, where a load and a store for two pixels cost about what they do for one.
struct RgbaPairs {
  uint64_t pairs[256];
  RgbaPairs() {
    for (int i = 0; i < 256; ++i) {
      const Rgb& first = CgaPalette[i & 0x0F];
      const Rgb& second = CgaPalette[i >> 4];
      const uint8_t bytes[8] = {first.r,  first.g,  first.b,  0xFF,
                                second.r, second.g, second.b, 0xFF};
      std::memcpy(&pairs[i], bytes, 8);
    }
  }
};

// A rectangle of the picture into rgba, two pixels a step.
void PartToRgba(const Picture& picture, const PixelRect& part, uint32_t* rgba) {
  static const RgbaPairs palette;
  const uint8_t* pixels = picture.pixels.data();
  const int width = part.w;
  for (int y = part.y; y < part.y + part.h; ++y) {
    size_t at = static_cast<size_t>(y) * picture.width + part.x;
    const uint8_t* in = pixels + at;
    uint32_t* out = rgba + at;
    int x = 0;
    for (; x + 1 < width; x += 2) {
      uint64_t two = palette.pairs[(in[x] & 0x0F) | (in[x + 1] & 0x0F) << 4];
      std::memcpy(out + x, &two, 8);
    }
    if (x < width) {
      uint64_t one = palette.pairs[in[x] & 0x0F];
      std::memcpy(out + x, &one, 4);
    }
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
