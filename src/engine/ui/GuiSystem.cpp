/*
 * Runs the GUI one pass at a time. Begin samples the pointer, the back input and the pad focus;
 * each Draw then records an item and settles its hover, press and click at once; End publishes the
 * list as last_. The lookup methods read last_, so they describe the last finished pass. The press
 * start and the focused label carry over between passes, and a release, a focus press or a back
 * press clicks at most one button.
 */
#include "engine/ui/GuiSystem.h"

#include "engine/core/World.h"
#include "engine/ui/PadFocus.h"
#include "engine/ui/UiPointer.h"

namespace rw {

namespace {
Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
}  // namespace

GuiSystem::GuiSystem() = default;

GuiSystem::~GuiSystem() = default;

GuiSystem* GuiSystem::Current() {
  World* w = World::CurrentOrNull();
  return w ? w->Find<GuiSystem>() : nullptr;
}

void GuiSystem::QueueClick(Vec2 guiPoint) {
  // Only stored here; the next Begin plays it as a press and release at one point. A second call
  // before then replaces the first.
  queued_ = true;
  queuedAt_ = guiPoint;
}

void GuiSystem::Begin(const InputState& input) {
  inPass_ = true;
  current_.clear();
  skin = &Gui::DefaultSkin();
  tint = {1, 1, 1, 1};
  enabled = true;
  consumed_ = false;
  released_ = false;
  endedNow_ = false;
  held_ = false;
  havePointer_ = false;
  // The retained UI answers the back input first (frame step 5) and takes it when it does.
  backDown_ = input.KeyDown(UiPointer::kBackKey) || input.ButtonDown(UiPointer::kBackButton);
  const float h = static_cast<float>(input.ScreenHeight());
  // The GUI follows one pointer: the first touch, else the mouse.
  const auto& pointers = input.Pointers();
  if (!pointers.empty()) {
    const InputState::Pointer& p = pointers.front();
    havePointer_ = true;
    // Flips y, since GUI coordinates grow downward: on a 720 high screen, y 700 becomes 20.
    pointer_ = {p.position.x, h - p.position.y};
    if (p.began) {
      pressActive_ = true;
      // Kept across passes while the pointer stays down, so Draw can tell where a long press
      // began.
      pressStart_ = pointer_;
    }
    held_ = p.held;
    // A canceled pointer gives no release and so no click, but endedNow_ still lets End drop the
    // press.
    released_ = p.ended && !p.canceled && pressActive_;
    endedNow_ = p.ended;
  } else {
    pressActive_ = false;
    if (input.MouseSeen()) {
      havePointer_ = true;
      pointer_ = {input.MousePosition().x, h - input.MousePosition().y};
    }
  }
  Focus(input);
  // Comes after the real pointer has been read, so a queued click overrides it for this pass.
  if (queued_) {
    queued_ = false;
    havePointer_ = true;
    pointer_ = pressStart_ = queuedAt_;
    pressActive_ = true;
    released_ = true;
    endedNow_ = true;
    held_ = false;
  }
}

void GuiSystem::Focus(const InputState& input) {
  focusPress_ = false;
  focusDrawn_ = false;
  // Moving the mouse drops the pad focus, so the two do not compete.
  if (!input.padNavigation || input.MouseDelta() != Vec2{0, 0}) {
    focusText_.clear();
    return;
  }
  const Vec2 direction = PadFocusDirection(input);
  if (direction != Vec2{0, 0}) {
    std::vector<Rect> rects;
    std::vector<const GuiDraw*> buttons;
    int from = -1;
    // Candidates come from the previous pass because nothing has been drawn in this one yet.
    for (const GuiDraw& d : last_) {
      if (d.kind != GuiDrawKind::Button || !d.enabled) continue;
      if (d.focused) from = static_cast<int>(buttons.size());
      buttons.push_back(&d);
      rects.push_back(d.rect);
    }
    if (const int next = PadFocusStep(rects, from, direction); next >= 0) {
      const GuiDraw& d = *buttons[static_cast<std::size_t>(next)];
      // Focus is kept as a label plus its rank among equal labels, not as an index, so it survives
      // other buttons coming and going. With Buy, Sell, Buy, choosing the third stores Buy and 1.
      focusText_ = d.text;
      focusNth_ = 0;
      for (int i = 0; i < next; ++i)
        if (buttons[static_cast<std::size_t>(i)]->text == d.text) ++focusNth_;
    }
  }
  // Tested after the move, so a direction and A in the same frame press the newly focused button.
  focusPress_ = !focusText_.empty() && input.PadButtonDown(PadButton::A);
}

void GuiSystem::End() {
  // A focused button that was not drawn again is gone (its menu closed).
  if (!focusDrawn_) focusText_.clear();
  if (endedNow_) pressActive_ = false;
  inPass_ = false;
  last_ = std::move(current_);
  current_.clear();
}

const GuiDraw* GuiSystem::FindButton(std::string_view label) const {
  // Returns the first match, disabled buttons included. The pointer is good only until the next
  // End replaces last_.
  for (const GuiDraw& d : last_)
    if (d.kind == GuiDrawKind::Button && d.text == label) return &d;
  return nullptr;
}

bool GuiSystem::FocusRect(Rect& out) const {
  for (const GuiDraw& d : last_)
    if (d.focused) {
      out = d.rect;
      return true;
    }
  return false;
}

bool GuiSystem::HasButtons() const {
  for (const GuiDraw& d : last_)
    if (d.kind == GuiDrawKind::Button && d.enabled) return true;
  return false;
}

bool GuiSystem::ButtonAt(Vec2 guiPoint) const {
  // Disabled buttons count here, unlike in HasButtons.
  for (const GuiDraw& d : last_)
    if (d.kind == GuiDrawKind::Button && d.rect.Contains(guiPoint)) return true;
  return false;
}

bool GuiSystem::Draw(GuiDrawKind kind, Rect r, std::string_view text, const GuiStyle* style, const Ref<Texture>* texture,
                     bool back) {
  if (!inPass_) return false;
  GuiDraw d;
  d.kind = kind;
  d.rect = r;
  d.text = std::string(text);
  d.tint = tint;
  d.enabled = enabled;
  GuiSkin& s = skin ? *skin : Gui::DefaultSkin();
  if (style)
    d.style = *style;
  else if (kind == GuiDrawKind::Box)
    d.style = s.box;
  else if (kind == GuiDrawKind::Button)
    d.style = s.button;
  else
    d.style = s.label;
  // Font and size fall back to the skin separately, so a style may set just one of them.
  d.font = d.style.font.IsAlive() ? d.style.font : s.font;
  d.fontSize = d.style.fontSize > 0 ? d.style.fontSize : s.fontSize;
  const bool inside = havePointer_ && r.Contains(pointer_);
  if (kind == GuiDrawKind::Button) {
    d.hover = inside;
    d.pressed = enabled && held_ && pressActive_ && inside && r.Contains(pressStart_);
    // The press must have begun in this same rectangle, so sliding onto a button and letting go
    // does not click it.
    d.clicked = enabled && !consumed_ && released_ && inside && r.Contains(pressStart_);
    // Where buttons overlap, the one drawn first takes the release.
    if (d.clicked) consumed_ = true;
    d.back = back;
    if (!focusText_.empty() && !focusDrawn_ && enabled && d.text == focusText_) {
      // This item is not in current_ yet, so the count is its own rank. Only enabled buttons
      // count, as in Focus, or the ranks would not match.
      int seen = 0;
      for (const GuiDraw& e : current_)
        if (e.kind == GuiDrawKind::Button && e.enabled && e.text == d.text) ++seen;
      if (seen == focusNth_) {
        d.focused = d.hover = focusDrawn_ = true;
        if (focusPress_ && !d.clicked) d.clicked = true;
        focusPress_ = false;
      }
    }
    // The first enabled back button drawn takes the back press; one already clicked by other means
    // leaves it for the next.
    if (back && enabled && backDown_ && !d.clicked) {
      d.clicked = true;
      backDown_ = false;
    }
  }
  const GuiStyleState& state = d.pressed || d.clicked ? d.style.active : d.hover ? d.style.hover : d.style.normal;
  Color text_ = state.textColor;
  // The halving multiplies with the tint: text alpha 1 under a tint alpha of 0.5 ends at 0.25.
  if (!enabled) text_.a *= 0.5f;
  d.textColor = Times(text_, tint);
  d.background = kind == GuiDrawKind::Texture && texture ? *texture : state.background;
  // Read before the move below, which gives d away.
  const bool clicked = d.clicked;
  current_.push_back(std::move(d));
  return clicked;
}

}  // namespace rw
