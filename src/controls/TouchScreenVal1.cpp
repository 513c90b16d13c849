/*
 * Maps touches to a rectangular screen zone. Initial turns an anchor and an offset rectangle into
 * pixels counted from the top-left corner, and the press, release and direction queries test
 * touches against the result. The queries share IsPressed and the knob and finger positions, which
 * Draw then shows. Initial has to run again whenever the screen size, Position or ButtonArea
 * changes, because the queries use the stored zone; Draw does this through Update.
 */
#include "controls/TouchScreenVal1.h"

#include <cmath>

#include "platform/Gui.h"
#include "platform/Input.h"

namespace rw {

TouchScreenVal1::TouchScreenVal1() { Initial(); }

TouchScreenVal1::TouchScreenVal1(Rect area, TouchPosition position) : Position(position), ButtonArea(area) { Initial(); }

void TouchScreenVal1::Initial() {
  const int W = Screen::Width(), H = Screen::Height();
  const float w = static_cast<float>(W), h = static_cast<float>(H);
  // Halved as whole numbers, so a width of 1081 centres on 540.
  const float hw = static_cast<float>(W / 2), hh = static_cast<float>(H / 2);
  // The scale applies to the offsets as well as the size, while the anchoring edges stay at the
  // real screen size.
  const float k = matchShorterSide ? Screen::HudScale() : 1.0f;
  const Rect r{ButtonArea.x * k, ButtonArea.y * k, ButtonArea.width * k, ButtonArea.height * k};
  float x = 0, y = 0;
  bool placed = true;
  // Offsets are added to the anchored place, so negative ones move inwards from the right and
  // bottom. An area of {-20, -30, 100, 80} at BottomRight on 1920x1080 lands at x 1800, y 970.
  switch (Position) {
    case TouchPosition::Top: x = r.x + hw - 0.5f * r.width; y = r.y; break;
    case TouchPosition::Middle: x = r.x + hw - 0.5f * r.width; y = r.y + hh - 0.5f * r.height; break;
    case TouchPosition::Bottom: x = r.x + hw - 0.5f * r.width; y = r.y + h - r.height; break;
    case TouchPosition::TopLeft: x = r.x; y = r.y; break;
    case TouchPosition::TopRight: x = r.x + w - r.width; y = r.y; break;
    case TouchPosition::MiddleLeft: x = r.x; y = r.y + hh - 0.5f * r.height; break;
    case TouchPosition::MiddleRight: x = r.x + w - r.width; y = r.y + hh - 0.5f * r.height; break;
    case TouchPosition::BottomLeft: x = r.x; y = r.y + h - r.height; break;
    case TouchPosition::BottomRight: x = r.x + w - r.width; y = r.y + h - r.height; break;
    // An unknown anchor keeps the previous AreaTouch; only its centre is computed again.
    default: placed = false;
  }
  if (placed) AreaTouch = {x, y, r.width, r.height};
  buttonPositionInitial = {AreaTouch.x + 0.5f * AreaTouch.width, AreaTouch.y + 0.5f * AreaTouch.height};
}

bool TouchScreenVal1::InZone(Vec2 t) const {
  // Touches count y from the bottom and the zone from the top: on a height of 1080, a touch at 100
  // becomes 980.
  const float y = static_cast<float>(Screen::Height()) - t.y;
  // Comparisons with NaN are false, so a coordinate that is not a number is outside.
  return t.x >= AreaTouch.x && t.x <= AreaTouch.x + AreaTouch.width && y >= AreaTouch.y &&
         y <= AreaTouch.y + AreaTouch.height;
}

// A touch that ends anywhere clears IsPressed, even outside the zone.
void TouchScreenVal1::Update() {
  for (const Touch& t : Input::Touches())
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) IsPressed = false;
  Initial();
}

// Only a new or resting finger counts, not a moving one. A hit keeps the result true, while
// IsPressed can still be cleared by a later touch in the list.
bool TouchScreenVal1::OnTouchPress() {
  buttonPosition = buttonPositionInitial;
  bool result = false;
  for (const Touch& t : Input::Touches()) {
    if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Stationary) {
      if (InZone(t.position)) result = IsPressed = true;
    } else {
      IsPressed = false;
    }
  }
  return result;
}

// True only in a frame where a touch ends or is cancelled inside the zone.
bool TouchScreenVal1::OnTouchRelease() {
  buttonPosition = buttonPositionInitial;
  bool result = false;
  for (const Touch& t : Input::Touches()) {
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
      if (InZone(t.position)) result = IsPressed = true;
    } else {
      IsPressed = false;
    }
  }
  return result;
}

// With sum, the movements of all touches in the zone are added and y is turned to point up;
// without it the last such touch wins and y points down.
Vec2 TouchScreenVal1::Walk(bool fixdrag, bool sum) {
  buttonPosition = buttonPositionInitial;
  const float H = static_cast<float>(Screen::Height());
  Vec2 d{0, 0};
  for (const Touch& t : Input::Touches()) {
    if (!InZone(t.position)) continue;
    const Vec2 p{t.position.x, H - t.position.y};
    if (t.phase == TouchPhase::Began) {
      // Both positions start at the finger, so the first frame yields no movement.
      controllerPositionNext = p;
      controllerPositionTemp = p;
    } else {
      controllerPositionNext = p;
      const Vec2 delta = controllerPositionNext - controllerPositionTemp;
      if (sum) {
        d.x += delta.x;
        d.y -= delta.y;
      } else {
        d = delta;
      }
      // The reference point moves halfway to the finger each frame, so the drag fades when the
      // finger stops: 100, then 50, then 25. Otherwise it stays where the touch began.
      if (fixdrag) controllerPositionTemp = controllerPositionTemp + (controllerPositionNext - controllerPositionTemp) * 0.5f;
    }
    buttonPosition = controllerPositionNext;
    IsPressed = true;
  }
  return d;
}

Vec2 TouchScreenVal1::OnTouchDirection(bool fixdrag) {
  Vec2 d = Walk(fixdrag, true);
  float len = std::sqrt(d.x * d.x + d.y * d.y);
  // Only the direction is kept, so (30, 40) gives (0.6, 0.8); the threshold avoids dividing by a
  // length of zero.
  return len > 1e-5f ? d / len : Vec2{0, 0};
}

Vec2 TouchScreenVal1::OnDragDirection(bool fixdrag) { return Walk(fixdrag, false); }

void TouchScreenVal1::Draw() {
  Update();
  if (ImgBG) Gui::DrawTexture(AreaTouch, ImgBG);
  if (ImgButton) {
    // The knob is half the zone's width, or three quarters while pressed: 100 or 150 for a zone of
    // 200.
    float s = 0.5f * AreaTouch.width * (IsPressed ? 1.5f : 1.0f);
    Gui::DrawTexture({buttonPosition.x - s / 2, buttonPosition.y - s / 2, s, s}, ImgButton);
  }
}

void RegisterTouchScreenVal1(Registry& r) {
  // The names and numbers are listed by hand, so a new TouchPosition value needs an entry here and
  // a case in Initial.
  r.AddEnum<TouchPosition>("TouchPosition", {{"Top", 0}, {"Middle", 1}, {"Bottom", 2}, {"TopLeft", 3}, {"TopRight", 4},
                                             {"MiddleLeft", 5}, {"MiddleRight", 6}, {"BottomLeft", 7}, {"BottomRight", 8}});
  r.AddRecord<TouchScreenVal1>("TouchScreenVal1")
      .Field("Position", &TouchScreenVal1::Position)
      .Field("ButtonArea", &TouchScreenVal1::ButtonArea)
      .Field("AreaTouch", &TouchScreenVal1::AreaTouch)
      .Field("controllerPositionTemp", &TouchScreenVal1::controllerPositionTemp)
      .Field("controllerPositionNext", &TouchScreenVal1::controllerPositionNext)
      .Field("ImgBG", &TouchScreenVal1::ImgBG)
      .Field("ImgButton", &TouchScreenVal1::ImgButton)
      .Field("IsPressed", &TouchScreenVal1::IsPressed)
      .Field("matchShorterSide", &TouchScreenVal1::matchShorterSide)
      .Field("buttonPosition", &TouchScreenVal1::buttonPosition)
      .Field("buttonPositionInitial", &TouchScreenVal1::buttonPositionInitial);
}

}  // namespace rw
