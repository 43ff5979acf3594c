// The page's screen: the kept frame's picture, kept up to date by cells.

#include "platform/web/PageScreen.h"

#include "platform/Display.h"
#include "platform/Font.h"

namespace daltrove {

bool PageScreen::Select(const CellSelection& selection) {
  if (selection == selection_) return false;
  selection_ = selection;
  return true;
}

const std::vector<PixelRect>& PageScreen::Draw(BlinkPhase phase) {
  const std::vector<PixelRect>& changed =
      picture_.Update(shown_.Kept(), VgaFont(), phase, selection_);
  const Picture& picture = picture_.Get();
  rgba_.resize(picture.pixels.size() * 4);
  for (const PixelRect& part : changed) ToRgba(picture, part, rgba_.data());
  drawn_ = phase;
  ++draws_;
  return changed;
}

}  // namespace daltrove
