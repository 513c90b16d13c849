/*
 * Turns pointers, wheel, back input and the pad into hovering, presses, clicks, value changes and
 * scrolling of UI elements. Step keeps one Press per pointer id from its beginning to its end:
 * Hold drags values or scrolls, Release clicks. The back input and pad navigation follow, using
 * the draw order taken at the start of Step. Layout then advances the scroll views and places
 * slider and scrollbar parts, so it belongs after Step, whose drags it consumes.
 */
#include "engine/ui/UiPointer.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/ui/PadFocus.h"
#include "engine/ui/UiTree.h"
#include "platform/Objects.h"

namespace rw {

namespace {

// A hit on a button's label or icon counts for the button above it in the hierarchy.
Selectable* SelectableOf(Component* hit) { return hit ? hit->Owner().GetComponentInParent<Selectable>() : nullptr; }

ScrollView* ScrollOf(Component* hit) {
  ScrollView* s = hit ? hit->Owner().GetComponentInParent<ScrollView>() : nullptr;
  return s && s->IsActiveAndEnabled() ? s : nullptr;
}

float Along(Vec2 p, Rect r, bool vertical, bool reversed) {
  float t = vertical ? (r.height > 0 ? (p.y - r.y) / r.height : 0) : (r.width > 0 ? (p.x - r.x) / r.width : 0);
  // A pointer beyond the rectangle stays at the nearer end. At x 30 on a rectangle from 10 to 90
  // the result is 0.25, or 0.75 reversed.
  t = std::clamp(t, 0.0f, 1.0f);
  return reversed ? 1 - t : t;
}

// Slides and bars follow the pointer along their own rectangle.
void DragValue(Selectable& s, Vec2 p) {
  auto* rt = s.GetComponent<RectTransform>();
  if (!rt) return;
  Rect r = rt->ScreenRect();
  if (auto* slider = dynamic_cast<Slider*>(&s)) {
    SliderDirection d = slider->direction;
    bool vertical = d == SliderDirection::BottomToTop || d == SliderDirection::TopToBottom;
    // Screen y grows upward, so top to bottom is the reversed direction.
    bool reversed = d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
    slider->SetNormalizedValue(Along(p, r, vertical, reversed));
  } else if (auto* bar = dynamic_cast<Scrollbar*>(&s)) {
    ScrollbarDirection d = bar->direction;
    bool vertical = d == ScrollbarDirection::BottomToTop || d == ScrollbarDirection::TopToBottom;
    bool reversed = d == ScrollbarDirection::RightToLeft || d == ScrollbarDirection::TopToBottom;
    float t = Along(p, r, vertical, reversed);
    float size = std::clamp(bar->size, 0.0f, 1.0f);
    // Puts the handle's centre under the pointer. With size 0.2, t from 0.1 to 0.9 covers values 0
    // to 1, and SetValue clamps the rest. A handle that fills the bar has no room to move, so the
    // value is 0.
    bar->SetValue(size < 1 ? (t - size / 2) / (1 - size) : 0);
  }
}

bool Drags(const Selectable* s) { return dynamic_cast<const Slider*>(s) || dynamic_cast<const Scrollbar*>(s); }

}  // namespace

void UiPointer::Step(InputState& input, const GuiSystem& gui) {
  const auto order = UiTree::DrawOrder();
  // Hover follows the mouse only where there is one.
  for (Selectable* s : FindObjectsOfType<Selectable>()) s->hovered_ = false;
  if (input.MouseSeen() && !input.Mobile())
    if (Selectable* s = SelectableOf(UiTree::HitTest(input.MousePosition(), order)); s && s->IsUsable()) s->hovered_ = true;

  const float height = static_cast<float>(input.ScreenHeight());
  // Pointer y grows upward and GUI y downward: on a screen 600 high, y 450 is tested at 150.
  auto overGui = [&](Vec2 p) { return gui.ButtonAt({p.x, height - p.y}); };
  std::set<int> seen;
  for (const InputState::Pointer& p : input.Pointers()) {
    seen.insert(p.id);
    if (p.ended && (overGui(p.position) || UiTree::HitTest(p.position, order))) input.MarkEndedOverUi(p.id);
    if (p.began) {
      Press press;
      press.start = p.position;
      const bool onGui = overGui(p.position);
      Component* hit = onGui ? nullptr : UiTree::HitTest(p.position, order);
      // A GUI button hides the UI beneath it, so the pointer is claimed with no element. An
      // unusable element still claims its pointer, though it is not pressed.
      if (onGui || hit) input.ClaimForUi(p.id, hit);
      if (Selectable* s = SelectableOf(hit); s && s->IsUsable()) {
        press.pressed = s;
        s->pressed_ = true;
        // Sliders and bars jump to the pointer on the press itself, before any movement.
        if (Drags(s)) DragValue(*s, p.position);
      }
      press.scroll = ScrollOf(hit);
      presses_[p.id] = press;
    }
    auto it = presses_.find(p.id);
    if (it == presses_.end()) continue;
    if (!p.began && p.held) Hold(p, it->second);
    // A tap that begins and ends within one frame has its press stored just above, so it still
    // clicks. A canceled pointer clears the pressed state without clicking.
    if (p.ended) {
      if (!p.canceled) Release(p, it->second);
      if (Selectable* s = it->second.pressed.Get()) s->pressed_ = false;
      if (ScrollView* v = it->second.scroll.Get(); v && it->second.scrolling) v->EndDrag();
      presses_.erase(it);
    }
  }
  // Pointers that vanished without reporting an end are let go here, without a click; otherwise
  // their elements would stay pressed.
  for (auto it = presses_.begin(); it != presses_.end();) {
    if (seen.count(it->first)) {
      ++it;
      continue;
    }
    if (Selectable* s = it->second.pressed.Get()) s->pressed_ = false;
    if (ScrollView* v = it->second.scroll.Get()) v->EndDrag();
    it = presses_.erase(it);
  }

  // The back key, or a pad's B ("Cancel" holds both).
  if (input.KeyDown(kBackKey) || input.ButtonDown(kBackButton)) PressBack(input, order);

  Navigate(input, order, gui);

  Vec2 wheel = input.ScrollDelta();
  if (wheel.x != 0 || wheel.y != 0)
    if (ScrollView* v = ScrollOf(UiTree::HitTest(input.MousePosition(), order))) v->Scroll(wheel);
}

namespace {
// Shown, usable and not covered where a finger would press it.
bool Pressable(Button& b, const std::vector<UiTree::Entry>& order) {
  auto* rt = b.GetComponent<RectTransform>();
  if (!b.IsUsable() || !rt) return false;
  const Rect r = rt->ScreenRect();
  return SelectableOf(UiTree::HitTest({r.x + r.width / 2, r.y + r.height / 2}, order)) == &b;
}
}  // namespace

void UiPointer::Navigate(InputState& input, const std::vector<UiTree::Entry>& order, const GuiSystem& gui) {
  Button* focused = focus_.Get();
  // The pointer moving takes over from the pad, and a GUI menu drawn over everything takes the d-pad.
  if (!input.padNavigation || input.MouseDelta() != Vec2{0, 0} || gui.HasButtons() || (focused && !Pressable(*focused, order))) {
    focus_.Reset();
    focused = nullptr;
  }
  // Assigned each frame, so an old focus frame disappears when nothing has focus; a focused UI
  // button overrides it below.
  input.padFocusShown = gui.FocusRect(input.padFocusRect);
  if (!input.padNavigation || gui.HasButtons()) return;
  const float h = static_cast<float>(input.ScreenHeight());
  const Vec2 direction = PadFocusDirection(input);
  if (direction != Vec2{0, 0}) {
    std::vector<Button*> buttons;
    std::vector<Rect> rects;
    for (const UiTree::Entry& e : order) {
      auto* b = dynamic_cast<Button*>(e.element);
      // A button can come up in more than one entry, and a duplicate rectangle would compete as a
      // neighbour of itself.
      if (!b || std::find(buttons.begin(), buttons.end(), b) != buttons.end() || !Pressable(*b, order)) continue;
      const Rect r = b->GetComponent<RectTransform>()->ScreenRect();
      buttons.push_back(b);
      // Flipped to GUI space, where y is the top edge: height 600, y 100 and a 50 high button give
      // 450.
      rects.push_back({r.x, h - r.y - r.height, r.width, r.height});
    }
    const int from = static_cast<int>(std::find(buttons.begin(), buttons.end(), focused) - buttons.begin());
    const int next = PadFocusStep(rects, focused ? from : -1, direction);
    // With nothing that way the result is -1 and the focus stays where it is.
    if (next >= 0) {
      focused = buttons[static_cast<std::size_t>(next)];
      focus_ = Ref<Button>(focused);
    }
  }
  if (!focused) return;
  // Needed every frame, since Step has cleared the hover before this.
  focused->hovered_ = true;
  input.padFocusShown = true;
  const Rect r = focused->GetComponent<RectTransform>()->ScreenRect();
  input.padFocusRect = {r.x, h - r.y - r.height, r.width, r.height};
  if (input.PadButtonDown(PadButton::A)) focused->Click();
}

void UiPointer::PressBack(InputState& input, const std::vector<UiTree::Entry>& order) {
  // Goes backwards through the draw order, so the topmost back button wins. One button at most
  // takes the input; if none does, it stays unconsumed.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    auto* b = dynamic_cast<Button*>(it->element);
    if (!b || !b->back || !b->IsUsable()) continue;
    auto* rt = b->GetComponent<RectTransform>();
    if (!rt) continue;
    // Only where a finger could press it: a panel over it hides it from the back key too.
    const Rect r = rt->ScreenRect();
    if (SelectableOf(UiTree::HitTest({r.x + r.width / 2, r.y + r.height / 2}, order)) != b) continue;
    // Both inputs are consumed before the click, so code that the click runs no longer finds them
    // down.
    input.ConsumeKeyDown(kBackKey);
    input.ConsumeButtonDown(kBackButton);
    b->Click();
    return;
  }
}

void UiPointer::Hold(const InputState::Pointer& p, Press& press) {
  Selectable* s = press.pressed.Get();
  // A slider or bar keeps its pointer even outside its rectangle, and returning here stops a
  // scroll view around it from moving too.
  if (s && Drags(s) && !press.scrolling) {
    if (s->IsUsable()) DragValue(*s, p.position);
    return;
  }
  ScrollView* view = press.scroll.Get();
  if (!view) return;
  // Measured from the start of the press, so slow movement adds up. The distance covered before
  // the threshold is not made up: scrolling begins with this frame's delta.
  if (!press.scrolling && glm::length(p.position - press.start) > kDragThreshold) {
    press.scrolling = true;
    // Dragging the content takes the press away from the button under it.
    if (s) s->pressed_ = false;
    press.pressed.Reset();
  }
  if (press.scrolling && (p.delta.x != 0 || p.delta.y != 0) && view->IsActiveAndEnabled()) {
    view->Drag(p.delta);
    InvokeUiCalls(view->onContentDrag, *view, "onContentDrag");
  }
}

void UiPointer::Release(const InputState::Pointer& p, Press& press) {
  auto* button = dynamic_cast<Button*>(press.pressed.Get());
  if (!button || !button->IsUsable()) return;
  Component* hit = UiTree::HitTest(p.position, UiTree::DrawOrder());
  // The pointer may leave the button and come back, but has to end over it. The draw order is
  // fetched again rather than taken from Step.
  if (SelectableOf(hit) == button) button->Click();
}

void UiPointer::Layout(float unscaledDelta) {
  // Scroll views go first because their Step sets the bar values from which the handles are placed
  // below.
  for (ScrollView* v : FindObjectsOfType<ScrollView>())
    if (v->IsActiveAndEnabled()) v->Step(unscaledDelta);
  for (Slider* s : FindObjectsOfType<Slider>()) {
    float t = s->NormalizedValue();
    bool vertical = s->direction == SliderDirection::BottomToTop || s->direction == SliderDirection::TopToBottom;
    bool reversed = s->direction == SliderDirection::RightToLeft || s->direction == SliderDirection::TopToBottom;
    int axis = vertical ? 1 : 0;
    if (RectTransform* fill = s->fillRect.Get()) {
      // Only the anchors along the slider's axis change: at 0.3 the fill spans 0 to 0.3, or 0.7 to
      // 1 when reversed.
      fill->anchorMin[axis] = reversed ? 1 - t : 0;
      fill->anchorMax[axis] = reversed ? 1 : t;
    }
    if (RectTransform* handle = s->handleRect.Get()) handle->anchorMin[axis] = handle->anchorMax[axis] = reversed ? 1 - t : t;
  }
  for (Scrollbar* b : FindObjectsOfType<Scrollbar>()) {
    RectTransform* handle = b->handleRect.Get();
    if (!handle) continue;
    bool vertical = b->direction == ScrollbarDirection::BottomToTop || b->direction == ScrollbarDirection::TopToBottom;
    bool reversed = b->direction == ScrollbarDirection::RightToLeft || b->direction == ScrollbarDirection::TopToBottom;
    int axis = vertical ? 1 : 0;
    float size = std::clamp(b->size, 0.0f, 1.0f);
    // The value moves the handle through the room it leaves free: value 0.25 with size 0.2 starts
    // at 0.2, and reversed at 1 - 0.2 - 0.2 = 0.6. DragValue does the inverse.
    float start = b->Value() * (1 - size);
    if (reversed) start = 1 - size - start;
    handle->anchorMin[axis] = start;
    handle->anchorMax[axis] = start + size;
  }
}

}  // namespace rw
