/*
 * Works out how many screen pixels one layout unit covers. ScaleFactor chooses between the two
 * formulas by the root canvas's settings and the screen's shape. Both formulas return 1 for a
 * zero, negative or non-finite size, so no caller divides by zero.
 */
#include <algorithm>
#include <cmath>

#include "platform/Input.h"
#include "platform/UI.h"

namespace rw {

namespace {
const Vec2 kReference{1280, 720};

bool Usable(float v) { return std::isfinite(v) && v > 0; }
}  // namespace

float Canvas::FitScale(Vec2 screen, Vec2 reference) {
  if (!Usable(screen.x) || !Usable(screen.y) || !Usable(reference.x) || !Usable(reference.y)) return 1;
  // The smaller ratio keeps the whole reference area on screen: 1024x768 against 1280x720 gives
  // 0.8 and 1.07, so 0.8.
  return std::min(screen.x / reference.x, screen.y / reference.y);
}

float Canvas::ShorterSideScale(Vec2 screen, Vec2 reference) {
  if (!Usable(screen.x) || !Usable(screen.y) || !Usable(reference.x) || !Usable(reference.y)) return 1;
  // Orientation does not matter here: 720x1280 against 1280x720 gives 1, where FitScale gives
  // 0.5625.
  return std::min(screen.x, screen.y) / std::min(reference.x, reference.y);
}

float Canvas::ScaleFactor() const {
  // A nested canvas lays out in its root's units.
  const Canvas* root = this;
  // The walk goes on past the first match, so the topmost canvas wins.
  for (Transform* t = GetTransform().Parent(); t; t = t->Parent())
    if (auto* c = t->Owner().GetComponent<Canvas>()) root = c;
  const Vec2 screen{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
  if (root->uiScaleMode != CanvasScaleMode::ConstantPixelSize) {
    const Vec2 portrait = root->portraitReferenceResolution, narrow = root->narrowReferenceResolution;
    // A reference with an unusable side is skipped, leaving the scale mode below to decide.
    if (Usable(portrait.x) && Usable(portrait.y) && PortraitRect::ScreenIsPortrait()) return FitScale(screen, portrait);
    if (Usable(narrow.x) && Usable(narrow.y) && NarrowRect::ScreenIsNarrow()) return FitScale(screen, narrow);
  }
  switch (root->uiScaleMode) {
    case CanvasScaleMode::ConstantPixelSize: return 1;
    case CanvasScaleMode::MatchShorterSide: return ShorterSideScale(screen, root->referenceResolution);
    case CanvasScaleMode::ScaleWithScreenSize: break;
  }
  return FitScale(screen, root->referenceResolution);
}

bool PortraitRect::ScreenIsPortrait() { return Screen::Height() > Screen::Width(); }

// 14:9 lies halfway between 4:3 and 16:9.
bool NarrowRect::ScreenIsNarrow() {
  const long w = Screen::Width(), h = Screen::Height();
  // Cross-multiplied to stay in integers: 1024x768 gives 9216 < 10752, narrow; 1280x720 gives
  // 11520 against 10080, not narrow. A square screen counts as narrow, not portrait.
  return w > 0 && h > 0 && h <= w && w * 9 < h * 14;
}

float Screen::UiScale() {
  return Canvas::FitScale({static_cast<float>(Width()), static_cast<float>(Height())}, kReference);
}

float Screen::HudScale() {
  return Canvas::ShorterSideScale({static_cast<float>(Width()), static_cast<float>(Height())}, kReference);
}

}  // namespace rw
