/*
 * Moves a content rectangle behind a view by drag, wheel, scrollbar or inertia. Rectangles are
 * compared in screen units, and movement goes through MoveContent, which turns it into a change of
 * anchoredPosition. Drag marks the frame and collects its distance; Step, run afterwards, turns
 * that into velocity, lets the content coast or spring back, then brings the bars up to date and
 * reports a changed position. Step also clears the frame's drag marks, so drags have to arrive
 * before it.
 */
#include <algorithm>
#include <cmath>

#include "platform/UI.h"

namespace rw {

namespace {
// Zero or negative when the content fits in the view, which callers take as nothing to scroll on
// that axis.
float Span(float content, float view) { return content - view; }
}  // namespace

void ScrollView::OnCreate() {
  CheckUiCalls(onValueChanged, *this, "onValueChanged");
  CheckUiCalls(onContentDrag, *this, "onContentDrag");
}

Rect ScrollView::ViewRect() const {
  if (RectTransform* v = viewport.Get()) return v->ScreenRect();
  if (auto* own = GetComponent<RectTransform>()) return own->ScreenRect();
  return {};
}

// 0 is where the left or bottom edges meet, 1 where the opposite edges meet. Content 300 wide at x
// -50 behind a view 100 wide at x 0 gives 50 / 200 = 0.25. Elastic overshoot goes outside 0 to 1.
Vec2 ScrollView::NormalizedPosition() const {
  RectTransform* c = content.Get();
  if (!c) return {0, 0};
  Rect cr = c->ScreenRect(), vr = ViewRect();
  Vec2 out{0, 0};
  float sx = Span(cr.width, vr.width), sy = Span(cr.height, vr.height);
  if (sx > 0) out.x = (vr.x - cr.x) / sx;
  if (sy > 0) out.y = (vr.y - cr.y) / sy;
  return out;
}

void ScrollView::SetNormalizedPosition(Vec2 p) {
  RectTransform* c = content.Get();
  if (!c) return;
  Rect cr = c->ScreenRect(), vr = ViewRect();
  Vec2 delta{0, 0};
  float sx = Span(cr.width, vr.width), sy = Span(cr.height, vr.height);
  // The inverse of NormalizedPosition: with those same rectangles, 0.5 wants the left edge at
  // -100, so the move is -50.
  if (sx > 0 && std::isfinite(p.x)) delta.x = (vr.x - p.x * sx) - cr.x;
  if (sy > 0 && std::isfinite(p.y)) delta.y = (vr.y - p.y * sy) - cr.y;
  MoveContent(delta);
}

// How far the content, once shifted by offset, is past its limit; subtracting the result puts it
// back. Content 300 wide at x -250 in a view 100 wide at 0 ends at 50, which gives -50.
Vec2 ScrollView::Overflow(Vec2 offset) const {
  RectTransform* c = content.Get();
  if (!c) return {0, 0};
  Rect cr = c->ScreenRect(), vr = ViewRect();
  cr.x += offset.x;
  cr.y += offset.y;
  auto axis = [](float cMin, float cSize, float vMin, float vSize) {
    // Content smaller than the view sits at the view's start (left, or top in touch space).
    if (cSize <= vSize) return cMin - vMin;
    if (cMin > vMin) return cMin - vMin;
    if (cMin + cSize < vMin + vSize) return (cMin + cSize) - (vMin + vSize);
    return 0.0f;
  };
  Vec2 o{axis(cr.x, cr.width, vr.x, vr.width), 0};
  // Screen y grows upward, so content shorter than the view is held by its top edge, not by its
  // start as in x.
  if (cr.height <= vr.height)
    o.y = (cr.y + cr.height) - (vr.y + vr.height);
  else
    o.y = axis(cr.y, cr.height, vr.y, vr.height);
  return o;
}

void ScrollView::MoveContent(Vec2 delta) {
  RectTransform* c = content.Get();
  if (!c) return;
  if (!horizontal) delta.x = 0;
  if (!vertical) delta.y = 0;
  // A NaN or infinity added to anchoredPosition would stay there through later moves.
  if (!std::isfinite(delta.x) || !std::isfinite(delta.y)) return;
  Vec2 scale = c->ParentScreenScale();
  if (scale.x != 0) c->anchoredPosition.x += delta.x / scale.x;
  if (scale.y != 0) c->anchoredPosition.y += delta.y / scale.y;
  if (movementType == MovementType::Clamped) {
    // Measured after the move, since ScreenRect is computed from the new anchoredPosition.
    Vec2 o = Overflow({0, 0});
    if (scale.x != 0 && horizontal) c->anchoredPosition.x -= o.x / scale.x;
    if (scale.y != 0 && vertical) c->anchoredPosition.y -= o.y / scale.y;
  }
}

void ScrollView::Drag(Vec2 delta) {
  if (!content.IsAlive()) return;
  dragging_ = true;
  draggedThisFrame_ = true;
  if (movementType == MovementType::Elastic) {
    // Past the edge the content follows the pointer at half the distance.
    Vec2 o = Overflow(delta);
    if (o.x != 0) delta.x *= 0.5f;
    if (o.y != 0) delta.y *= 0.5f;
  }
  // Collected after the halving, so the velocity is that of the content and not of the pointer.
  dragDelta_ += delta;
  MoveContent(delta);
}

void ScrollView::EndDrag() { dragging_ = false; }

void ScrollView::Scroll(Vec2 wheel) {
  Vec2 d = wheel * scrollSensitivity;
  // The wheel scrolls vertically when it can, like the pointer would drag the page up.
  if (!vertical && horizontal && d.x == 0) d.x = d.y;
  MoveContent({-d.x, -d.y});
}

void ScrollView::PushToBars() {
  Vec2 p = NormalizedPosition();
  if (Scrollbar* h = horizontalScrollbar.Get()) h->SetValueWithoutNotify(p.x);
  if (Scrollbar* v = verticalScrollbar.Get()) v->SetValueWithoutNotify(p.y);
  // Read back from the bars because a bar with steps rounds what it is given; comparing with the
  // unrounded position would look like a moved bar in the next Step. -1 stands for no bar, as held
  // values lie in 0 to 1.
  lastBars_ = {horizontalScrollbar ? horizontalScrollbar->Value() : -1.0f,
               verticalScrollbar ? verticalScrollbar->Value() : -1.0f};
}

void ScrollView::Step(float dt) {
  if (!content.IsAlive()) return;
  // A bar moved by code or by the pointer positions the content.
  Scrollbar* h = horizontalScrollbar.Get();
  Scrollbar* v = verticalScrollbar.Get();
  Vec2 bars{h ? h->Value() : -1.0f, v ? v->Value() : -1.0f};
  bool barMoved = (h && bars.x != lastBars_.x) || (v && bars.y != lastBars_.y);
  if (barMoved && !draggedThisFrame_) {
    Vec2 p = NormalizedPosition();
    if (h && bars.x != lastBars_.x) p.x = bars.x;
    if (v && bars.y != lastBars_.y) p.y = bars.y;
    SetNormalizedPosition(p);
    velocity_ = {0, 0};
  } else if (dt > 0) {
    if (dragging_) {
      // Averages with the earlier speed: 10 units in 0.02 s is 500 per second, so from rest the
      // velocity becomes 250, then 375.
      if (draggedThisFrame_) velocity_ = glm::mix(velocity_, dragDelta_ / dt, 0.5f);
    } else {
      if (inertia && (velocity_.x != 0 || velocity_.y != 0)) {
        MoveContent(velocity_ * dt);
        // The rate is the share of speed left after one second: 0.25 over half a second leaves
        // half.
        velocity_ *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
        if (glm::length(velocity_) < 1) velocity_ = {0, 0};
      } else if (!inertia) {
        velocity_ = {0, 0};
      }
      if (movementType == MovementType::Elastic) {
        Vec2 o = Overflow({0, 0});
        if (o.x != 0 || o.y != 0) {
          // An exponential approach, so the pull hardly depends on frame rate: dt 0.1 with
          // elasticity 0.3 closes about 63% of the gap. The floor avoids dividing by zero.
          float k = 1 - std::exp(-3 * dt / std::max(elasticity, 1e-4f));
          MoveContent(-o * k);
          Vec2 left = Overflow({0, 0});
          if (std::abs(left.x) < 0.5f && left.x != 0) MoveContent({-left.x, 0});
          if (std::abs(left.y) < 0.5f && left.y != 0) MoveContent({0, -left.y});
          if (o.x != 0) velocity_.x = 0;
          if (o.y != 0) velocity_.y = 0;
        }
      }
    }
  }
  PushToBars();
  Vec2 now = NormalizedPosition();
  if (now != lastPosition_) {
    lastPosition_ = now;
    InvokeUiCalls(onValueChanged, *this, "onValueChanged");
  }
  draggedThisFrame_ = false;
  dragDelta_ = {0, 0};
}

}  // namespace rw
