#include "engine/input/InputState.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>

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

// The one table of named inputs: every source of every named button and axis. A button is
// held while any of its sources holds it; an axis adds its sources up (keys, pad buttons and
// pad axes together within -1 .. 1, mouse motion and the wheel on top). Names are lower-case.
enum class From { Key, MouseButton, MouseMotion, Wheel, PadButton, PadAxis };
struct Binding {
  const char* name;
  From from;
  const char* key = nullptr;  // From::Key
  int index = 0;              // mouse button, motion/wheel component (0 x, 1 y), pad button or axis
  float scale = 1;            // the source's part in an axis; for a pad axis as a button, its sign
  bool rate = false;          // a rate: the part at 60 frames a second, the same per second at any other
};
constexpr int B(PadButton b) { return static_cast<int>(b); }
constexpr int A(PadAxis a) { return static_cast<int>(a); }
const std::vector<Binding>& Bindings() {
  static const std::vector<Binding> table = {
      {"jump", From::Key, "space"},
      {"jump", From::PadButton, nullptr, B(PadButton::A)},
      {"fire1", From::Key, "left ctrl"},
      {"fire1", From::MouseButton, nullptr, 0},
      {"fire1", From::PadAxis, nullptr, A(PadAxis::RightTrigger)},
      {"fire2", From::Key, "left alt"},
      {"fire2", From::MouseButton, nullptr, 1},
      {"fire2", From::PadAxis, nullptr, A(PadAxis::LeftTrigger)},
      {"fire3", From::Key, "left shift"},
      {"fire3", From::MouseButton, nullptr, 2},
      {"submit", From::Key, "return"},
      {"submit", From::Key, "enter"},
      {"cancel", From::Key, "escape"},
      {"cancel", From::PadButton, nullptr, B(PadButton::B)},
      {"menu", From::PadButton, nullptr, B(PadButton::Start)},
      {"reload", From::PadButton, nullptr, B(PadButton::X)},
      {"nextweapon", From::PadButton, nullptr, B(PadButton::Y)},
      {"nextweapon", From::PadButton, nullptr, B(PadButton::RightShoulder)},
      {"prevweapon", From::PadButton, nullptr, B(PadButton::LeftShoulder)},
      {"run", From::PadButton, nullptr, B(PadButton::LeftStick)},
      {"zoomin", From::PadButton, nullptr, B(PadButton::DpadUp)},
      {"zoomout", From::PadButton, nullptr, B(PadButton::DpadDown)},
      // Weapon slots by number, while the scope is off (the d-pad steps the zoom while it is on).
      {"weapon1", From::PadButton, nullptr, B(PadButton::DpadUp)},
      {"weapon2", From::PadButton, nullptr, B(PadButton::DpadRight)},
      {"weapon3", From::PadButton, nullptr, B(PadButton::DpadDown)},
      {"weapon4", From::PadButton, nullptr, B(PadButton::DpadLeft)},
      {"yaw", From::PadButton, nullptr, B(PadButton::DpadLeft), -1},
      {"yaw", From::PadButton, nullptr, B(PadButton::DpadRight), 1},
      {"throttleup", From::PadButton, nullptr, B(PadButton::RightShoulder)},
      {"throttledown", From::PadButton, nullptr, B(PadButton::LeftShoulder)},
      {"view", From::PadButton, nullptr, B(PadButton::Back)},
      {"horizontal", From::Key, "left", 0, -1},
      {"horizontal", From::Key, "a", 0, -1},
      {"horizontal", From::Key, "right", 0, 1},
      {"horizontal", From::Key, "d", 0, 1},
      {"horizontal", From::PadAxis, nullptr, A(PadAxis::LeftX), 1},
      {"vertical", From::Key, "down", 0, -1},
      {"vertical", From::Key, "s", 0, -1},
      {"vertical", From::Key, "up", 0, 1},
      {"vertical", From::Key, "w", 0, 1},
      {"vertical", From::PadAxis, nullptr, A(PadAxis::LeftY), -1},  // the pad's y points down
      // The right stick turns the view like the mouse, in look units per frame at 60 frames a
      // second, so that it turns as fast at any frame rate.
      {"mouse x", From::MouseMotion, nullptr, 0, 0.1f},
      {"mouse x", From::PadAxis, nullptr, A(PadAxis::RightX), 0.6f, true},
      {"mouse y", From::MouseMotion, nullptr, 1, 0.1f},
      {"mouse y", From::PadAxis, nullptr, A(PadAxis::RightY), -0.6f, true},
      {"mouse scrollwheel", From::Wheel, nullptr, 1, 0.1f},
  };
  return table;
}

using ByNameMap = std::map<std::string, std::vector<const Binding*>, std::less<>>;
const ByNameMap& ByName() {
  static const ByNameMap byName = [] {
    ByNameMap m;
    for (const Binding& b : Bindings()) m[b.name].push_back(&b);
    return m;
  }();
  return byName;
}

const std::vector<const Binding*>* BindingsOf(std::string_view name) {
  auto it = ByName().find(name);
  return it == ByName().end() ? nullptr : &it->second;
}

// A pad axis read as a button: past half way (a trigger pulled, a stick pushed).
constexpr float kPadPress = 0.5f;

bool Ends(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

constexpr const char* kPadButtonNames[] = {"A",         "B",          "X",           "Y",           "Back",
                                           "Guide",     "Start",      "LeftStick",   "RightStick",  "LeftShoulder",
                                           "RightShoulder", "DpadUp", "DpadDown",    "DpadLeft",    "DpadRight"};
constexpr const char* kPadAxisNames[] = {"LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger"};
static_assert(std::size(kPadButtonNames) == static_cast<std::size_t>(PadButton::Count));
static_assert(std::size(kPadAxisNames) == static_cast<std::size_t>(PadAxis::Count));

}  // namespace

const char* PadButtonName(PadButton b) { return kPadButtonNames[static_cast<int>(b)]; }
const char* PadAxisName(PadAxis a) { return kPadAxisNames[static_cast<int>(a)]; }

bool PadButtonByName(std::string_view name, PadButton& out) {
  for (std::size_t i = 0; i < std::size(kPadButtonNames); ++i)
    if (Lower(name) == Lower(kPadButtonNames[i])) {
      out = static_cast<PadButton>(i);
      return true;
    }
  return false;
}

bool PadAxisByName(std::string_view name, PadAxis& out) {
  for (std::size_t i = 0; i < std::size(kPadAxisNames); ++i)
    if (Lower(name) == Lower(kPadAxisNames[i])) {
      out = static_cast<PadAxis>(i);
      return true;
    }
  return false;
}

std::vector<std::string> NamedInputs(bool axes) {
  std::map<std::string, bool> isAxis;
  for (const Binding& b : Bindings())
    isAxis[b.name] |= b.scale < 0 || b.from == From::MouseMotion || b.from == From::Wheel;
  std::vector<std::string> out;
  for (const auto& [name, axis] : isAxis)
    if (axis == axes) out.push_back(name);
  return out;
}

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

void InputState::FeedPadButton(PadButton button, bool down) {
  const int i = static_cast<int>(button);
  if (i < 0 || i >= static_cast<int>(PadButton::Count)) return;
  Tell({InputFeed::Kind::PadButton, {}, i, 0, {}, {}, 0, down});
  Event e;
  e.kind = EventKind::PadButton;
  e.id = i;
  e.down = down;
  Queue(0, std::move(e));
}

void InputState::FeedPadAxis(PadAxis axis, float value) {
  const int i = static_cast<int>(axis);
  if (i < 0 || i >= static_cast<int>(PadAxis::Count)) return;
  const bool trigger = axis == PadAxis::LeftTrigger || axis == PadAxis::RightTrigger;
  Event e;
  e.kind = EventKind::PadAxis;
  e.id = i;
  e.value = std::isfinite(value) ? std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f) : 0.0f;
  Tell({InputFeed::Kind::PadAxis, {}, i, 0, {}, {}, e.value});
  Queue(0, std::move(e));
}

void InputState::ReleasePad() {
  for (int b = 0; b < static_cast<int>(PadButton::Count); ++b) FeedPadButton(static_cast<PadButton>(b), false);
  for (int a = 0; a < static_cast<int>(PadAxis::Count); ++a) FeedPadAxis(static_cast<PadAxis>(a), 0);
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
  // Each bound name once, in order, so the entries are met walking along; names are lower-case.
  auto was = buttonWasHeld_.begin();
  for (const auto& [name, bindings] : ByName()) {
    while (was != buttonWasHeld_.end() && was->first < name) ++was;
    if (was == buttonWasHeld_.end() || was->first != name) was = buttonWasHeld_.emplace_hint(was, name, false);
    was->second = ReadButton(name, &bindings).held;
  }
  for (const auto& [name, s] : buttonFed_) buttonWasHeld_[name] = ReadButton(name).held;
  // A press that ended last frame is gone, and so is its owner, even if its id comes back.
  DropClaims(true);
  for (auto& [name, s] : keys_) s.down = s.up = false;
  for (auto& [name, s] : buttonFed_) s.down = s.up = false;
  for (Switch& s : mouseButtons_) s.down = s.up = false;
  for (Switch& s : padButtons_) s.down = s.up = false;
  std::copy(std::begin(padAxes_), std::end(padAxes_), std::begin(padAxesBefore_));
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
    NoteDevice(e);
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

void InputState::NoteDevice(const Event& e) {
  switch (e.kind) {
    case EventKind::MouseMove:
    case EventKind::MouseButton:
      // A free pointer that is only a finger is the touch screen's stand-in.
      lastDevice_ = mouseFingerOnly && !cursorLocked ? InputDevice::Touch : InputDevice::KeyboardMouse;
      break;
    case EventKind::Key:
    case EventKind::Scroll: lastDevice_ = InputDevice::KeyboardMouse; break;
    case EventKind::PadButton:
      if (e.down) lastDevice_ = InputDevice::Pad;
      break;
    case EventKind::PadAxis:
      // A stick resting off centre or a trigger's noise is no sign that the pad is in use.
      if (std::fabs(e.value) > 0.5f) lastDevice_ = InputDevice::Pad;
      break;
    case EventKind::Touch:
      if (e.id != kMousePointer && e.phase == TouchPhase::Began) lastDevice_ = InputDevice::Touch;
      break;
    case EventKind::Button:
    case EventKind::Axis: break;
  }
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
      return;
    case EventKind::Button:
      buttonFed_[e.name].Set(e.down);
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
      return;
    case EventKind::Scroll:
      scroll_ += e.position;
      return;
    case EventKind::PadButton:
      padButtons_[e.id].Set(e.down);
      return;
    case EventKind::PadAxis:
      padAxes_[e.id] = e.value;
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

// A finger that lands on nothing does nothing, so a mouse that is only a finger neither fires nor
// looks with its left button.
bool InputState::MouseFree(int button) const {
  if (button != 0) return true;
  if (mouseFingerOnly && !cursorLocked) return false;
  return !Claimed(kMousePointer);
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
  if (auto it = keys_.find(Lower(name)); it != keys_.end()) it->second.down = false;
}

void InputState::ConsumeButtonDown(std::string_view name) {
  const std::string n = Lower(name);
  if (auto it = buttonFed_.find(n); it != buttonFed_.end()) it->second.down = false;
  if (const auto* bindings = BindingsOf(n))
    for (const Binding* b : *bindings) {
      if (b->from == From::Key) ConsumeKeyDown(b->key);
      if (b->from == From::PadButton) padButtons_[b->index].down = false;
    }
}

bool InputState::KeyUp(std::string_view name) const {
  auto it = keys_.find(Lower(name));
  return it != keys_.end() && it->second.up;
}
// The mouse's part is looked at when asked, after the UI and the controls took presses; a
// named button goes down or up once across its sources.
InputState::Reading InputState::ReadButton(std::string_view n) const { return ReadButton(n, BindingsOf(n)); }

template <class Bindings>
InputState::Reading InputState::ReadButton(std::string_view n, const Bindings* bindings) const {
  Reading r;
  if (auto f = buttonFed_.find(n); f != buttonFed_.end()) {
    r.held = f->second.held;
    r.down = f->second.down;
    r.up = f->second.up;
  }
  if (!bindings) return r;
  for (const Binding* b : *bindings) {
    const Switch* s = nullptr;
    switch (b->from) {
      case From::Key:
        if (auto it = keys_.find(std::string_view(b->key)); it != keys_.end()) s = &it->second;
        break;
      case From::MouseButton:
        if (MouseFree(b->index)) s = &mouseButtons_[b->index];
        break;
      case From::PadButton: s = &padButtons_[b->index]; break;
      case From::PadAxis: {
        const bool now = PadAxisValue(static_cast<PadAxis>(b->index)) * b->scale > kPadPress;
        const bool before = padAxesBefore_[b->index] * b->scale > kPadPress;
        r.held |= now;
        r.down |= now && !before;
        r.up |= before && !now;
        break;
      }
      case From::MouseMotion:
      case From::Wheel: break;
    }
    if (s) {
      r.held |= s->held;
      r.down |= s->down;
      r.up |= s->up;
    }
  }
  return r;
}

bool InputState::Button(std::string_view name) const { return ReadButton(Lower(name)).held; }
bool InputState::ButtonDown(std::string_view name) const {
  const std::string n = Lower(name);
  if (auto was = buttonWasHeld_.find(n); was != buttonWasHeld_.end() && was->second) return false;
  return ReadButton(n).down;
}
bool InputState::ButtonUp(std::string_view name) const {
  const Reading r = ReadButton(Lower(name));
  return !r.held && r.up;
}

// Motion turns the look axes only while the game holds the pointer, or while a mouse button
// drags; a left-button press that the UI or a control owns is theirs, not a look.
float InputState::LookMotion(int component) const {
  Vec2 d = cursorLocked ? mouseDelta_ : dragOther_ + (MouseFree(0) ? dragLeftOnly_ : Vec2{0, 0});
  return component == 0 ? d.x : d.y;
}

float InputState::Axis(std::string_view name) const {
  const std::string n = Lower(name);
  if (auto f = axisFed_.find(n); f != axisFed_.end() && f->second != 0) return f->second;
  const auto* bindings = BindingsOf(n);
  if (!bindings) return 0;
  float held = 0, motion = 0;
  for (const Binding* b : *bindings) {
    switch (b->from) {
      case From::Key:
        if (auto it = keys_.find(std::string_view(b->key)); it != keys_.end() && it->second.held) held += b->scale;
        break;
      case From::MouseButton:
        if (MouseButton(b->index) && MouseFree(b->index)) held += b->scale;
        break;
      case From::PadButton:
        if (padButtons_[b->index].held) held += b->scale;
        break;
      case From::PadAxis: {
        const float v = PadAxisValue(static_cast<PadAxis>(b->index)) * b->scale;
        if (b->rate)
          motion += v * static_cast<float>(frameStep_ / kStep60);
        else
          held += v;
        break;
      }
      case From::MouseMotion: motion += LookMotion(b->index) * b->scale; break;
      case From::Wheel: motion += (b->index == 0 ? scroll_.x : scroll_.y) * b->scale; break;
    }
  }
  return std::clamp(held, -1.0f, 1.0f) + motion;
}

bool InputState::PadButtonHeld(PadButton b) const {
  const int i = static_cast<int>(b);
  return i >= 0 && i < static_cast<int>(PadButton::Count) && padButtons_[i].held;
}

bool InputState::PadButtonDown(PadButton b) const {
  const int i = static_cast<int>(b);
  return i >= 0 && i < static_cast<int>(PadButton::Count) && padButtons_[i].down;
}

float InputState::PadAxisValue(PadAxis a) const {
  const int i = static_cast<int>(a);
  if (i < 0 || i >= static_cast<int>(PadAxis::Count)) return 0;
  const float v = padAxes_[i];
  if (a == PadAxis::LeftTrigger || a == PadAxis::RightTrigger) return v;
  // Sticks rest a little off centre: a dead zone, and the rest stretched to the full range.
  constexpr float kDeadZone = 0.18f;
  if (std::abs(v) < kDeadZone) return 0;
  return std::clamp((v - std::copysign(kDeadZone, v)) / (1 - kDeadZone), -1.0f, 1.0f);
}

bool InputState::MouseButton(int b) const { return b >= 0 && b <= 2 && mouseButtons_[b].held; }
bool InputState::MouseButtonDown(int b) const { return b >= 0 && b <= 2 && mouseButtons_[b].down; }
bool InputState::MouseButtonUp(int b) const { return b >= 0 && b <= 2 && mouseButtons_[b].up; }

bool InputState::AnyHeld() const {
  for (const auto& [n, s] : keys_)
    if (s.held) return true;
  for (const auto& [n, s] : buttonFed_)
    if (s.held) return true;
  for (const Switch& s : mouseButtons_)
    if (s.held) return true;
  for (const Switch& s : padButtons_)
    if (s.held) return true;
  return false;
}

}  // namespace rw
