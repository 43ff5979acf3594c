// The page's screen: the kept frame's picture, drawn by the shared rasteriser.

#include "platform/web/PageScreen.h"

#include "platform/Display.h"
#include "platform/Font.h"

namespace daltrove {

bool PageScreen::Select(const CellSelection& selection) {
  if (selection == selection_) return false;
  selection_ = selection;
  return true;
}

const std::vector<uint8_t>& PageScreen::Draw(BlinkPhase phase) {
  Rasterise(shown_.Kept(), VgaFont(), phase, picture_);
  InvertSelection(picture_, shown_.Kept(), selection_);
  rgba_.resize(picture_.pixels.size() * 4);
  ToRgba(picture_, rgba_.data());
  drawn_ = phase;
  ++draws_;
  return rgba_;
}

}  // namespace daltrove
