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
  return std::min(screen.x / reference.x, screen.y / reference.y);
}

float Canvas::ScaleFactor() const {
  // A nested canvas lays out in its root's units.
  const Canvas* root = this;
  for (Transform* t = GetTransform().Parent(); t; t = t->Parent())
    if (auto* c = t->Owner().GetComponent<Canvas>()) root = c;
  if (root->uiScaleMode == CanvasScaleMode::ConstantPixelSize) return 1;
  return FitScale({static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}, root->referenceResolution);
}

float Screen::UiScale() {
  return Canvas::FitScale({static_cast<float>(Width()), static_cast<float>(Height())}, kReference);
}

}  // namespace rw
