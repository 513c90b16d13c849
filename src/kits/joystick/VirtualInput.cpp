/*
 * Lets on-screen sticks, look areas and buttons answer for named axes and buttons, with Input as
 * the fallback. Controls join a list per kind while enabled, and the queries for axes and buttons
 * run each control's OnFrame before reading it, so the answer is current whoever asks first. A
 * frame stamp stops the tracking from running twice in a frame. Track ties one press to one
 * control until it ends, using the pointer claims held by Input.
 */
#include "platform/VirtualInput.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Gui.h"
#include "platform/Input.h"
#include "platform/Time.h"

namespace rw {

namespace {
// Built on first use, so no start-up order matters. The lists hold bare pointers, which is why a
// control has to leave in OnDisable before it goes away.
std::vector<TouchStick*>& Sticks() {
  static std::vector<TouchStick*> v;
  return v;
}
std::vector<TouchLook*>& Looks() {
  static std::vector<TouchLook*> v;
  return v;
}
std::vector<TouchButton*>& Buttons() {
  static std::vector<TouchButton*> v;
  return v;
}
template <class T>
void Enlist(std::vector<T*>& list, T* c) {
  // A repeated enable must not list a control twice.
  if (std::find(list.begin(), list.end(), c) == list.end()) list.push_back(c);
}
template <class T>
void Dismiss(std::vector<T*>& list, T* c) {
  list.erase(std::remove(list.begin(), list.end(), c), list.end());
}
}  // namespace

// The first control with a non-zero value wins, sticks before look areas. One at rest does not
// answer 0 but lets the search go on, so Input still works while the stick is untouched.
float VirtualInput::Axis(std::string_view name) {
  for (TouchStick* s : Sticks()) {
    s->OnFrame();
    if (s->horizontalAxis == name && s->value.x != 0) return s->value.x;
    if (s->verticalAxis == name && s->value.y != 0) return s->value.y;
  }
  for (TouchLook* l : Looks()) {
    l->OnFrame();
    if (l->horizontalAxis == name && l->value.x != 0) return l->value.x;
    if (l->verticalAxis == name && l->value.y != 0) return l->value.y;
  }
  return Input::GetAxis(name);
}

// A touch button that did not go down this frame leaves the answer to Input, so both sources can
// share a name.
bool VirtualInput::ButtonDown(std::string_view name) {
  for (TouchButton* b : Buttons()) {
    b->OnFrame();
    if (b->buttonName == name && b->down) return true;
  }
  return Input::GetButtonDown(name);
}

bool VirtualInput::Button(std::string_view name) {
  for (TouchButton* b : Buttons()) {
    b->OnFrame();
    if (b->buttonName == name && b->held) return true;
  }
  return Input::GetButton(name);
}

bool VirtualInput::ButtonUp(std::string_view name) {
  for (TouchButton* b : Buttons()) {
    b->OnFrame();
    if (b->buttonName == name && b->up) return true;
  }
  return Input::GetButtonUp(name);
}

// Knows only enabled touch controls; a name that just Input has gives false.
bool VirtualInput::IsRegistered(std::string_view name) {
  for (TouchStick* s : Sticks())
    if (s->horizontalAxis == name || s->verticalAxis == name) return true;
  for (TouchLook* l : Looks())
    if (l->horizontalAxis == name || l->verticalAxis == name) return true;
  for (TouchButton* b : Buttons())
    if (b->buttonName == name) return true;
  return false;
}

bool VirtualInput::FingerClaimed(int fingerId) { return Input::IsPointerClaimed(fingerId); }

// ---- TouchControl ------------------------------------------------------------------------

float TouchControl::Scale() const { return matchShorterSide ? Screen::HudScale() : Screen::UiScale(); }

Rect TouchControl::ScreenRect() const {
  // Laid out for 1280 x 720: offsets and sizes grow with the screen, the anchor stays put.
  float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height()), k = Scale();
  // Anchor and offset place the centre, not a corner. With a width of 2560, k of 2, anchor 1,
  // offset -100 and size 80, the centre is at 2360 and the rectangle runs from 2280 to 2440.
  Vec2 c{anchor.x * w + offset.x * k, anchor.y * h + offset.y * k};
  return {c.x - size.x * k / 2, c.y - size.y * k / 2, size.x * k, size.y * k};
}

void TouchControl::OnDisable() {
  // Gives the claim back, so the finger is not left tied to a disabled control; -1 stands for no
  // finger.
  if (finger >= 0) Input::ReleasePointer(finger, *this);
  finger = -1;
}

// Only sticks and buttons count, so look areas do not block one another.
bool TouchControl::InsideAnother(Vec2 p) const {
  auto inside = [&](const TouchControl* c) {
    if (c == this) return false;
    Rect r = c->ScreenRect();
    return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
  };
  for (TouchStick* s : Sticks())
    if (inside(s)) return true;
  for (TouchButton* b : Buttons())
    if (inside(b)) return true;
  return false;
}

// Returns the followed press, or nullptr without one. On the frame a press ends it may still
// return the pointer, so callers must also look at liftedThisFrame_.
const Pointer* TouchControl::Track() {
  landedThisFrame_ = liftedThisFrame_ = false;
  if (finger >= 0) {
    // The owned press is followed wherever it goes, and its end is heard anywhere.
    const Pointer* p = Input::FindPointer(finger);
    // A pointer that has vanished counts as lifted, or the control would stay pressed for good.
    if (!p || p->ended) {
      finger = -1;
      liftedThisFrame_ = true;
    }
    return p;
  }
  // A stopped clock (menu, dialogs) takes no new presses.
  if (Time::Scale() <= 0 && !drawWhilePaused) return nullptr;
  const Rect r = ScreenRect();
  for (const Pointer& p : Input::Pointers()) {
    // Only a press that begins this frame is taken, so a finger sliding in from elsewhere does not
    // grab the control.
    if (!p.began || p.ended || Input::IsPointerClaimed(p.id)) continue;
    Vec2 g = Screen::ToGui(p.position);
    if (yields_ && InsideAnother(g)) continue;
    if (g.x < r.x || g.x > r.x + r.width || g.y < r.y || g.y > r.y + r.height) continue;
    // The claim can be refused, in which case the next pointer is tried.
    if (!Input::ClaimPointer(p.id, *this)) continue;
    finger = p.id;
    landedThisFrame_ = true;
    return &p;
  }
  return nullptr;
}

void TouchControl::OnGui() {
  if (Time::Scale() <= 0 && !drawWhilePaused) return;
  Rect r = ScreenRect();
  const float k = Scale();
  Color previous = Gui::Tint();
  const Color body = finger >= 0 ? pressedTint : tint;
  if (body.a > 0) {
    // A dark rim inside a light one, so the control reads on snow as well as on a night street.
    const float line = std::max(1.0f, 2 * k);
    Ref<Texture> white = AssetLibrary::Find<Texture>("white");
    // The rim is a little more solid than the body: an alpha of 0.5 gives 0.75, capped at 1.
    Gui::SetTint({1, 1, 1, std::min(1.0f, body.a + 0.25f)});
    Frame(r, line, white);
    Gui::SetTint({0, 0, 0, std::min(1.0f, body.a + 0.25f)});
    Frame({r.x + line, r.y + line, r.width - 2 * line, r.height - 2 * line}, line, white);
  }
  Gui::SetTint(body);
  Gui::DrawTexture(r, background ? background : AssetLibrary::Find<Texture>("#1c2018"));
  DrawKnob(r);
  // The tint is shared by all GUI drawing, so the caller's is put back.
  Gui::SetTint(previous);
  if (!label.empty()) {
    GuiStyle style = Gui::Skin().label;
    style.alignment = TextAnchor::MiddleCenter;
    style.fontSize = std::max(8, static_cast<int>(std::lround(18 * k)));
    style.fontStyle = FontStyle::Bold;
    style.normal.textColor = {0, 0, 0, 0.8f};
    const float drop = std::max(1.0f, 2 * k);
    // The dark copy goes first and slightly lower right, as a shadow under the light text.
    Gui::Label({r.x + drop, r.y + drop, r.width, r.height}, label, style);
    style.normal.textColor = {0.95f, 0.95f, 0.9f, 0.95f};
    Gui::Label(r, label, style);
  }
}

void TouchControl::Frame(Rect r, float line, const Ref<Texture>& texture) {
  Gui::DrawTexture({r.x, r.y, r.width, line}, texture);
  Gui::DrawTexture({r.x, r.y + r.height - line, r.width, line}, texture);
  // The side strips stop short of the top and bottom ones; overlapping translucent corners would
  // look darker.
  Gui::DrawTexture({r.x, r.y + line, line, r.height - 2 * line}, texture);
  Gui::DrawTexture({r.x + r.width - line, r.y + line, line, r.height - 2 * line}, texture);
}

// ---- TouchStick --------------------------------------------------------------------------

void TouchStick::OnEnable() { Enlist(Sticks(), this); }
void TouchStick::OnDisable() {
  Dismiss(Sticks(), this);
  TouchControl::OnDisable();
  // Cleared so that a stick disabled while held does not keep its last push.
  value = {0, 0};
}

void TouchStick::OnFrame() {
  if (trackedFrame_ == Time::FrameCount()) return;
  trackedFrame_ = Time::FrameCount();
  const Pointer* t = Track();
  if (!t || liftedThisFrame_) {
    value = {0, 0};
    return;
  }
  Vec2 p = Screen::ToGui(t->position);
  // The stick centres where the finger lands, so a press starts at zero without a jump.
  if (landedThisFrame_) origin = p;
  Vec2 d = p - origin;
  float len = glm::length(d);
  const float reach = radius * Scale();
  // Beyond the reach the direction is kept and the length cut: 90 to the right with a reach of 60
  // becomes 60, which gives x = 1.
  if (len > reach && len > 0) d *= reach / len;
  // GUI space grows downwards; up on the stick is forward.
  value = reach > 0 ? Vec2{d.x / reach, -d.y / reach} : Vec2{0, 0};
}

void TouchStick::DrawKnob(Rect r) {
  // Turns value back into GUI space, flipping y again, so the knob stops at the reach even when
  // the finger goes further.
  Vec2 c = finger >= 0 ? origin + Vec2{value.x, -value.y} * (radius * Scale())
                       : Vec2{r.x + r.width / 2, r.y + r.height / 2};
  float s = r.width * 0.38f;
  Gui::DrawTexture({c.x - s / 2, c.y - s / 2, s, s}, knob ? knob : AssetLibrary::Find<Texture>("#c8cbbf"));
}

// ---- TouchLook ---------------------------------------------------------------------------

void TouchLook::OnEnable() {
  // A press on a stick or button lying over the look area belongs to that control.
  yields_ = true;
  Enlist(Looks(), this);
}
void TouchLook::OnDisable() {
  Dismiss(Looks(), this);
  TouchControl::OnDisable();
  value = {0, 0};
}

void TouchLook::OnFrame() {
  if (trackedFrame_ == Time::FrameCount()) return;
  trackedFrame_ = Time::FrameCount();
  const Pointer* t = Track();
  // Movement on the landing and lifting frames is dropped, so the view does not jerk.
  value = (t && !landedThisFrame_ && !liftedThisFrame_) ? t->delta * sensitivity : Vec2{0, 0};
}

// ---- TouchButton -------------------------------------------------------------------------

void TouchButton::OnEnable() { Enlist(Buttons(), this); }
void TouchButton::OnDisable() {
  Dismiss(Buttons(), this);
  TouchControl::OnDisable();
  // Clearing all three means that disabling a held button gives no up.
  held = down = up = false;
}

void TouchButton::OnFrame() {
  if (trackedFrame_ == Time::FrameCount()) return;
  trackedFrame_ = Time::FrameCount();
  bool was = held;
  Track();
  // The edges come from comparing finger ownership with the last tracked frame, so sliding off the
  // button does not release it.
  held = finger >= 0;
  down = held && !was;
  up = !held && was;
  if (down) ++presses;
}

}  // namespace rw
