#include <algorithm>

#include "platform/Input.h"
#include "platform/UI.h"

namespace rw {

namespace {

// A rectangle in its parent's unscaled space and the map from that space to the screen.
struct Frame {
  Rect rect;
  Vec2 scale{1, 1};
  Vec2 offset{0, 0};
};

Rect ScreenArea() { return {0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}; }

// A canvas covers the screen in its own units: the screen divided by its scale factor.
Frame CanvasFrame(const Canvas& c) {
  const float k = c.ScaleFactor();
  const Rect s = ScreenArea();
  return {{0, 0, s.width / k, s.height / k}, {k, k}, {0, 0}};
}

Frame Compute(const RectTransform& rt);

// What a rectangle is laid out in: the nearest rectangle above it, or the canvas above it
// (with or without a RectTransform of its own), else the bare screen.
Frame ParentFrame(const RectTransform& rt) {
  for (Transform* t = rt.GetTransform().Parent(); t; t = t->Parent()) {
    GameObject& go = t->Owner();
    if (const Canvas* c = go.GetComponent<Canvas>()) return CanvasFrame(*c);
    if (const auto* r = go.GetComponent<RectTransform>()) return Compute(*r);
  }
  return {ScreenArea(), {1, 1}, {0, 0}};
}

Frame Compute(const RectTransform& rt) {
  if (const Canvas* c = rt.GetComponent<Canvas>()) return CanvasFrame(*c);
  const Frame parent = ParentFrame(rt);
  const Rect& pr = parent.rect;
  const Vec2 origin{pr.x, pr.y}, span{pr.width, pr.height};
  const ShapeRect* alt = PortraitRect::ScreenIsPortrait() ? static_cast<const ShapeRect*>(rt.GetComponent<PortraitRect>())
                         : NarrowRect::ScreenIsNarrow()   ? rt.GetComponent<NarrowRect>()
                                                          : nullptr;
  const RectLayout& l = alt ? static_cast<const RectLayout&>(*alt) : rt;
  const Vec2 pivot = l.pivot;
  const Vec2 amin = origin + l.anchorMin * span, amax = origin + l.anchorMax * span;
  const Vec2 size = (amax - amin) + l.sizeDelta;
  const Vec2 pivotAt = amin + (amax - amin) * pivot + l.anchoredPosition;
  Frame f;
  f.rect = {pivotAt.x - size.x * pivot.x, pivotAt.y - size.y * pivot.y, size.x, size.y};
  const Vec3 ls = rt.GetTransform().LocalScale();
  const Vec2 k = alt ? alt->scale : Vec2{ls.x, ls.y};
  // Own scale about the pivot, then the parent's map.
  f.scale = parent.scale * k;
  f.offset = parent.scale * pivotAt * (Vec2{1, 1} - k) + parent.offset;
  return f;
}

}  // namespace

RectTransform* RectTransform::ParentRect() const {
  for (Transform* t = GetTransform().Parent(); t; t = t->Parent()) {
    GameObject& go = t->Owner();
    if (go.GetComponent<Canvas>()) return go.GetComponent<RectTransform>();
    if (auto* r = go.GetComponent<RectTransform>()) return r;
  }
  return nullptr;
}

Rect RectTransform::ScreenRect() const {
  Frame f = Compute(*this);
  float x0 = f.scale.x * f.rect.x + f.offset.x, x1 = f.scale.x * (f.rect.x + f.rect.width) + f.offset.x;
  float y0 = f.scale.y * f.rect.y + f.offset.y, y1 = f.scale.y * (f.rect.y + f.rect.height) + f.offset.y;
  return {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
}

Vec2 RectTransform::Size() const {
  Frame f = Compute(*this);
  return {f.rect.width, f.rect.height};
}

Vec2 RectTransform::ParentScreenScale() const {
  if (GetComponent<Canvas>()) return {1, 1};  // a canvas's parent is the screen itself
  return ParentFrame(*this).scale;
}

void RectTransform::SetSize(Vec2 size) { sizeDelta += size - Size(); }

}  // namespace rw
