#include "engine/input/InputState.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/World.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"

namespace rw {

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The platform's button map: which keys and mouse buttons hold each named button.
struct ButtonMap {
  const char* button;
  std::vector<const char*> keys;
  int mouseButton;  // -1: none
};
const std::vector<ButtonMap>& Buttons() {
  static const std::vector<ButtonMap> map = {
      {"jump", {"space"}, -1},
      {"fire1", {"left ctrl"}, 0},
      {"fire2", {"left alt"}, 1},
      {"fire3", {"left shift"}, 2},
      {"submit", {"return", "enter"}, -1},
      {"cancel", {"escape"}, -1},
  };
  return map;
}

struct AxisMap {
  const char* axis;
  std::vector<const char*> negative, positive;
};
const std::vector<AxisMap>& KeyAxes() {
  static const std::vector<AxisMap> map = {
      {"horizontal", {"left", "a"}, {"right", "d"}},
      {"vertical", {"down", "s"}, {"up", "w"}},
  };
  return map;
}

bool Ends(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

}  // namespace

InputState::InputState() = default;

InputState::~InputState() = default;

InputState& InputState::Current() {
  if (World* w = World::CurrentOrNull())
    if (InputState* s = w->Find<InputState>()) return *s;
  // Read when no world takes input: it is never fed, so nothing is ever held.
  static InputState idle;
  return idle;
}

// ---- Feeding -------------------------------------------------------------------------------

void InputState::Queue(std::size_t sampleOffset, Event e) {
  while (pending_.size() <= sampleOffset) pending_.emplace_back();
  pending_[sampleOffset].push_back(std::move(e));
}

void InputState::FeedTouch(int fingerId, TouchPhase phase, Vec2 position) {
  Tell({InputFeed::Kind::Touch, {}, fingerId, 0, phase, position});
  Event e;
  e.kind = EventKind::Touch;
  e.id = fingerId;
  e.phase = phase;
  e.position = position;
  Queue(0, std::move(e));
}

void InputState::FeedKey(std::string_view name, bool down) {
  Tell({InputFeed::Kind::Key, std::string(name), 0, 0, {}, {}, 0, down});
  Event e;
  e.kind = EventKind::Key;
  e.name = Lower(name);
  e.down = down;
  Queue(0, std::move(e));
}

void InputState::FeedButton(std::string_view name, bool down) {
  Tell({InputFeed::Kind::Button, std::string(name), 0, 0, {}, {}, 0, down});
  Event e;
  e.kind = EventKind::Button;
  e.name = Lower(name);
  e.down = down;
  Queue(0, std::move(e));
}

void InputState::FeedAxis(std::string_view name, float value) {
  Tell({InputFeed::Kind::Axis, std::string(name), 0, 0, {}, {}, value});
  Event e;
  e.kind = EventKind::Axis;
  e.name = Lower(name);
  e.value = std::isfinite(value) ? value : 0.0f;
  Queue(0, std::move(e));
}

void InputState::FeedMouseMove(Vec2 position) {
  Tell({InputFeed::Kind::MouseMove, {}, 0, 0, {}, position});
  Event e;
  e.kind = EventKind::MouseMove;
  e.position = position;
  Queue(0, std::move(e));
}

void InputState::FeedMouseButton(int button, bool down) {
  Tell({InputFeed::Kind::MouseButton, {}, button, 0, {}, {}, 0, down});
  if (button < 0 || button > 2) return;
  Event e;
  e.kind = EventKind::MouseButton;
  e.id = button;
  e.down = down;
  Queue(0, std::move(e));
}

void InputState::FeedScroll(Vec2 delta) {
  Tell({InputFeed::Kind::Scroll, {}, 0, 0, {}, delta});
  Event e;
  e.kind = EventKind::Scroll;
  e.position = delta;
  Queue(0, std::move(e));
}

void InputState::PressKey(std::string_view name) {
  Tell({InputFeed::Kind::PressKey, std::string(name)});
  Event e;
  e.kind = EventKind::Key;
  e.name = Lower(name);
  e.down = true;
  Queue(0, e);
  e.down = false;
  Queue(1, e);
}

void InputState::PressButton(std::string_view name) {
  Tell({InputFeed::Kind::PressButton, std::string(name)});
  Event e;
  e.kind = EventKind::Button;
  e.name = Lower(name);
  e.down = true;
  Queue(0, e);
  e.down = false;
  Queue(1, e);
}

int InputState::Tap(Vec2 position) {
  Tell({InputFeed::Kind::Tap, {}, 0, 0, {}, position});
  std::vector<int> used;
  for (const Touch& t : touches_) used.push_back(t.fingerId);
  for (const auto& frame : pending_)
    for (const Event& e : frame)
      if (e.kind == EventKind::Touch) used.push_back(e.id);
  int id = 0;
  while (std::find(used.begin(), used.end(), id) != used.end()) ++id;
  Event e;
  e.kind = EventKind::Touch;
  e.id = id;
  e.position = position;
  e.phase = TouchPhase::Began;
  Queue(0, e);
  e.phase = TouchPhase::Ended;
  Queue(1, e);
  return id;
}

void InputState::SetScreenSize(int width, int height) {
  Tell({InputFeed::Kind::Screen, {}, width, height});
  width_ = std::max(1, width);
  height_ = std::max(1, height);
}

bool InputState::HasPendingEvents() const {
  for (const auto& frame : pending_)
    if (!frame.empty()) return true;
  return false;
}

// ---- Sampling ------------------------------------------------------------------------------

void InputState::Sample() {
  for (const ButtonMap& m : Buttons()) buttonWasHeld_[m.button] = Button(m.button);
  for (const auto& [name, s] : buttons_) buttonWasHeld_[name] = Button(name);
  // A press that ended last frame is gone, and so is its owner, even if its id comes back.
  DropClaims(true);
  for (auto& [name, s] : keys_) s.down = s.up = false;
  for (auto& [name, s] : buttons_) s.down = s.up = false;
  for (Switch& s : mouseButtons_) s.down = s.up = false;
  scroll_ = {0, 0};
  mousePrev_ = mouse_;
  dragLeftOnly_ = dragOther_ = {0, 0};

  // Touches that ended last frame are gone; the rest rest unless an event says otherwise.
  for (std::size_t i = touches_.size(); i-- > 0;)
    if (Ends(touches_[i].phase)) touches_.erase(touches_.begin() + static_cast<std::ptrdiff_t>(i));
  touchBeganNow_.assign(touches_.size(), false);
  touchFed_.assign(touches_.size(), false);
  for (Touch& t : touches_) t.deltaPosition = {0, 0};

  std::vector<Event> events;
  if (!pending_.empty()) {
    events = std::move(pending_.front());
    pending_.pop_front();
  }
  // A touch that begins and ends between two samples would show only its end, and whatever
  // waits for its beginning would never see it: its end, and what follows for that finger,
  // wait for the next sample.
  std::vector<Event> later;
  std::vector<int> held;
  for (const Event& e : WithMouseFinger(std::move(events))) {
    if (e.kind == EventKind::Touch) {
      bool wait = std::find(held.begin(), held.end(), e.id) != held.end();
      if (!wait && Ends(e.phase) && BeganThisSample(e.id)) {
        wait = true;
        held.push_back(e.id);
      }
      if (wait) {
        later.push_back(e);
        continue;
      }
    }
    Apply(e);
  }
  if (!later.empty()) {
    if (pending_.empty()) pending_.emplace_back();
    pending_.front().insert(pending_.front().begin(), later.begin(), later.end());
  }

  for (std::size_t i = 0; i < touches_.size(); ++i)
    if (!touchFed_[i]) touches_[i].phase = TouchPhase::Stationary;
  mouseDelta_ = mouse_ - mousePrev_;

  pointers_.clear();
  for (const Touch& t : touches_) {
    Pointer p;
    p.id = t.fingerId;
    p.position = t.position;
    p.delta = t.deltaPosition;
    p.began = t.phase == TouchPhase::Began;
    p.ended = Ends(t.phase);
    p.canceled = t.phase == TouchPhase::Canceled;
    p.held = !p.ended;
    pointers_.push_back(p);
  }
  DropClaims(false);
}

// The left mouse button is also a finger (kMousePointer) on the screen, so that what reads
// touches works with the mouse; a held (locked) pointer has no place on the screen, so then its
// button fires and presses nothing.
std::vector<InputState::Event> InputState::WithMouseFinger(std::vector<Event> events) {
  bool down = false;
  for (const Touch& t : touches_)
    if (t.fingerId == kMousePointer && !Ends(t.phase)) down = true;
  std::vector<Event> out;
  Vec2 at = mouse_;
  auto finger = [&](TouchPhase phase) {
    Event t;
    t.kind = EventKind::Touch;
    t.id = kMousePointer;
    t.phase = phase;
    t.position = at;
    out.push_back(t);
    down = !Ends(phase);
  };
  for (Event& e : events) {
    const EventKind kind = e.kind;
    const bool left = kind == EventKind::MouseButton && e.id == 0, pressed = e.down;
    if (kind == EventKind::Touch && e.id == kMousePointer) down = !Ends(e.phase);  // one that waited
    if (kind == EventKind::MouseMove) at = e.position;
    out.push_back(std::move(e));
    if (cursorLocked) continue;
    if (left && pressed != down)
      finger(pressed ? TouchPhase::Began : TouchPhase::Ended);
    else if (kind == EventKind::MouseMove && down)
      finger(TouchPhase::Moved);
  }
  if (cursorLocked && down) finger(TouchPhase::Canceled);
  return out;
}

// ---- Owners of presses ---------------------------------------------------------------------

void InputState::DropClaims(bool endedOnly) {
  for (auto it = claims_.begin(); it != claims_.end();) {
    const Pointer* p = FindPointer(it->first);
    bool gone = endedOnly ? (p && p->ended) : !p;
    it = gone ? claims_.erase(it) : std::next(it);
  }
}

const InputState::Pointer* InputState::FindPointer(int id) const {
  for (const Pointer& p : pointers_)
    if (p.id == id) return &p;
  return nullptr;
}

void InputState::ClaimForUi(int id, const Component* hit) {
  if (!FindPointer(id)) return;
  Owning& c = claims_[id];
  if (!c.owner.index) {
    c.ui = true;
    c.uiHit = hit ? hit->GetHandle() : Handle{};
  }
  c.overUi = true;
}

void InputState::MarkEndedOverUi(int id) {
  if (FindPointer(id)) claims_[id].overUi = true;
}

bool InputState::Claim(int id, const Component& control) {
  if (!FindPointer(id)) return false;
  auto it = claims_.find(id);
  if (it == claims_.end()) {
    claims_[id].owner = control.GetHandle();
    return true;
  }
  Owning& c = it->second;
  if (c.owner == control.GetHandle()) return true;
  if (ObjectTable::Resolve(c.owner)) return false;
  if (c.ui) {
    // The UI keeps presses on its own elements; a control drawn as one of them takes its own.
    auto* hit = dynamic_cast<Component*>(ObjectTable::Resolve(c.uiHit));
    bool onControl = false;
    for (const Transform* t = hit ? &hit->GetTransform() : nullptr; t && !onControl; t = t->Parent())
      onControl = t == &control.GetTransform();
    if (!onControl) return false;
  }
  c.ui = false;
  c.owner = control.GetHandle();
  return true;
}

void InputState::Unclaim(int id, const Component& control) {
  auto it = claims_.find(id);
  if (it == claims_.end() || it->second.owner != control.GetHandle()) return;
  if (it->second.overUi)
    it->second.owner = Handle{};
  else
    claims_.erase(it);
}

const Component* InputState::Owner(int id) const {
  auto it = claims_.find(id);
  return it == claims_.end() ? nullptr : dynamic_cast<const Component*>(ObjectTable::Resolve(it->second.owner));
}

bool InputState::Claimed(int id) const {
  auto it = claims_.find(id);
  return it != claims_.end() && (it->second.ui || it->second.owner.index != 0);
}

bool InputState::OverUi(int id) const {
  auto it = claims_.find(id);
  return it != claims_.end() && it->second.overUi;
}

void InputState::Apply(const Event& e) {
  switch (e.kind) {
    case EventKind::Touch:
      ApplyTouch(e);
      return;
    case EventKind::Key:
      keys_[e.name].Set(e.down);
      RefreshButtons();
      return;
    case EventKind::Button:
      buttonFed_[e.name] = e.down;
      RefreshButtons();
      return;
    case EventKind::Axis:
      axisFed_[e.name] = e.value;
      return;
    case EventKind::MouseMove: {
      // Motion counts as a drag of the buttons held while it happened.
      const Vec2 d = e.position - mouse_;
      const bool other = mouseButtons_[1].held || mouseButtons_[2].held;
      if (mouseButtons_[0].held && !other) dragLeftOnly_ += d;
      if (other) dragOther_ += d;
      mouse_ = e.position;
      mouseSeen_ = true;
      return;
    }
    case EventKind::MouseButton:
      mouseButtons_[e.id].Set(e.down);
      RefreshButtons();
      return;
    case EventKind::Scroll:
      scroll_ += e.position;
      return;
  }
}

bool InputState::BeganThisSample(int fingerId) const {
  for (std::size_t i = 0; i < touches_.size(); ++i)
    if (touches_[i].fingerId == fingerId && touchBeganNow_[i] && !Ends(touches_[i].phase)) return true;
  return false;
}

void InputState::ApplyTouch(const Event& e) {
  for (std::size_t i = 0; i < touches_.size(); ++i) {
    Touch& t = touches_[i];
    if (t.fingerId != e.id || (Ends(t.phase) && touchFed_[i])) continue;
    t.deltaPosition += e.position - t.position;
    t.position = e.position;
    // A touch that began in this frame is reported as began unless it also ended.
    if (!(touchBeganNow_[i] && !Ends(e.phase))) t.phase = e.phase;
    touchFed_[i] = true;
    return;
  }
  Touch t;
  t.fingerId = e.id;
  t.position = e.position;
  t.phase = e.phase;
  touches_.push_back(t);
  touchBeganNow_.push_back(e.phase == TouchPhase::Began);
  touchFed_.push_back(true);
}

bool InputState::ButtonSource(const std::string& name) const {
  if (auto f = buttonFed_.find(name); f != buttonFed_.end() && f->second) return true;
  for (const ButtonMap& m : Buttons()) {
    if (name != m.button) continue;
    for (const char* k : m.keys)
      if (auto it = keys_.find(std::string_view(k)); it != keys_.end() && it->second.held) return true;
  }
  return false;
}

bool InputState::MouseFree(int button) const { return button != 0 || !Claimed(kMousePointer); }

const InputState::Switch* InputState::MouseSource(std::string_view name) const {
  for (const ButtonMap& m : Buttons())
    if (name == m.button && m.mouseButton >= 0 && MouseFree(m.mouseButton)) return &mouseButtons_[m.mouseButton];
  return nullptr;
}

void InputState::RefreshButtons() {
  for (const ButtonMap& m : Buttons()) buttons_[m.button].Set(ButtonSource(m.button));
  for (const auto& [name, held] : buttonFed_) buttons_[name].Set(ButtonSource(name));
}

// ---- Queries -------------------------------------------------------------------------------

bool InputState::Key(std::string_view name) const {
  auto it = keys_.find(Lower(name));
  return it != keys_.end() && it->second.held;
}
bool InputState::KeyDown(std::string_view name) const {
  auto it = keys_.find(Lower(name));
  return it != keys_.end() && it->second.down;
}
void InputState::ConsumeKeyDown(std::string_view name) {
  const std::string key = Lower(name);
  if (auto it = keys_.find(key); it != keys_.end()) it->second.down = false;
  for (const ButtonMap& m : Buttons())
    for (const char* k : m.keys)
      if (key == k) buttons_[m.button].down = false;
}

bool InputState::KeyUp(std::string_view name) const {
  auto it = keys_.find(Lower(name));
  return it != keys_.end() && it->second.up;
}
// A named button is held while any of its sources holds it, and goes down or up once across
// them; the mouse's part is looked at when asked, after the UI and the controls took presses.
bool InputState::Button(std::string_view name) const {
  const std::string n = Lower(name);
  auto it = buttons_.find(n);
  const Switch* mouse = MouseSource(n);
  return (it != buttons_.end() && it->second.held) || (mouse && mouse->held);
}
bool InputState::ButtonDown(std::string_view name) const {
  const std::string n = Lower(name);
  auto it = buttons_.find(n);
  const Switch* mouse = MouseSource(n);
  auto was = buttonWasHeld_.find(n);
  if (was != buttonWasHeld_.end() && was->second) return false;
  return (it != buttons_.end() && it->second.down) || (mouse && mouse->down);
}
bool InputState::ButtonUp(std::string_view name) const {
  const std::string n = Lower(name);
  auto it = buttons_.find(n);
  const Switch* mouse = MouseSource(n);
  if (Button(n)) return false;
  return (it != buttons_.end() && it->second.up) || (mouse && mouse->up);
}

float InputState::KeyAxis(const std::string& name) const {
  for (const AxisMap& m : KeyAxes()) {
    if (name != m.axis) continue;
    float v = 0;
    for (const char* k : m.negative)
      if (auto it = keys_.find(std::string_view(k)); it != keys_.end() && it->second.held) v -= 1;
    for (const char* k : m.positive)
      if (auto it = keys_.find(std::string_view(k)); it != keys_.end() && it->second.held) v += 1;
    return std::clamp(v, -1.0f, 1.0f);
  }
  return 0;
}

float InputState::Axis(std::string_view name) const {
  const std::string n = Lower(name);
  if (auto f = axisFed_.find(n); f != axisFed_.end() && f->second != 0) return f->second;
  if (n == "mouse x" || n == "mouse y") {
    // Motion turns the look axes only while the game holds the pointer, or while a mouse button
    // drags; a left-button press that the UI or a control owns is theirs, not a look.
    Vec2 d = cursorLocked ? mouseDelta_ : dragOther_ + (MouseFree(0) ? dragLeftOnly_ : Vec2{0, 0});
    return (n == "mouse x" ? d.x : d.y) * 0.1f;
  }
  if (n == "mouse scrollwheel") return scroll_.y * 0.1f;
  return KeyAxis(n);
}

bool InputState::MouseButton(int b) const { return b >= 0 && b <= 2 && mouseButtons_[b].held; }
bool InputState::MouseButtonDown(int b) const { return b >= 0 && b <= 2 && mouseButtons_[b].down; }
bool InputState::MouseButtonUp(int b) const { return b >= 0 && b <= 2 && mouseButtons_[b].up; }

bool InputState::AnyHeld() const {
  for (const auto& [n, s] : keys_)
    if (s.held) return true;
  for (const auto& [n, s] : buttons_)
    if (s.held) return true;
  for (const Switch& s : mouseButtons_)
    if (s.held) return true;
  return false;
}

}  // namespace rw
