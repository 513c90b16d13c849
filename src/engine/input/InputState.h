#pragma once
// The input of one run: what the front end or the drive language fed, turned into a
// per-frame state at each sample (frame step 2). Feeding never changes the state of the
// frame under way; each event takes effect at the next sample, in the order fed.
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Input.h"
#include "platform/Ref.h"

namespace rw {

// A game controller's buttons and axes, in the order SDL's game-controller API numbers them.
enum class PadButton {
  A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
  DpadUp, DpadDown, DpadLeft, DpadRight, Count
};
// Sticks -1 .. 1 with y pointing down, triggers 0 .. 1.
enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };
// Names as the drive language writes them ("A", "Start", "DpadUp", "LeftX", "RightTrigger").
const char* PadButtonName(PadButton b);
const char* PadAxisName(PadAxis a);
bool PadButtonByName(std::string_view name, PadButton& out);
bool PadAxisByName(std::string_view name, PadAxis& out);
// The named buttons or axes of the input table, lower-case as it holds them; an axis is a name
// one of whose sources adds a signed or continuous part (a key pair, a stick, the mouse).
std::vector<std::string> NamedInputs(bool axes);

// One feeding call as it was made, for a listener that records a run (the app's recorder).
struct InputFeed {
  enum class Kind { Touch, Key, Button, Axis, MouseMove, MouseButton, Scroll, PressKey, PressButton, Tap, Screen, PadButton, PadAxis };
  Kind kind = Kind::Key;
  std::string name;  // key, button or axis, as given
  int id = 0;        // finger, mouse button, pad button or axis; the screen's width
  int height = 0;    // the screen's height
  TouchPhase phase = TouchPhase::Began;
  Vec2 position{0, 0};  // touch, mouse or tap position; scroll delta
  float value = 0;
  bool down = false;
};

class InputListener {
 public:
  virtual ~InputListener() = default;
  virtual void Fed(const InputFeed& feed) = 0;
};

class InputState {
 public:
  // Part of a world's EngineIo, which provides it to the world: the current world's is the
  // state that Input, Screen, Cursor and Device read.
  InputState();
  ~InputState();
  InputState(const InputState&) = delete;
  InputState& operator=(const InputState&) = delete;
  // The current world's state, or an idle one (no touches, 1280 x 720) when it has none.
  static InputState& Current();

  // ---- Feeding ---------------------------------------------------------------------------
  // A touch event in touch space; an id not on the screen starts a new touch.
  void FeedTouch(int fingerId, TouchPhase phase, Vec2 position);
  void FeedKey(std::string_view name, bool down);
  // A named button held or released directly (an on-screen control, the drive language).
  void FeedButton(std::string_view name, bool down);
  // A named axis value that holds until fed again; 0 hands the axis back to its keys.
  void FeedAxis(std::string_view name, float value);
  void FeedMouseMove(Vec2 position);
  void FeedMouseButton(int button, bool down);
  void FeedScroll(Vec2 delta);
  // A pad's raw state; the named buttons and axes read it through the input table.
  void FeedPadButton(PadButton button, bool down);
  void FeedPadAxis(PadAxis axis, float value);
  // Lets go of everything a pad holds (unplugged mid-press).
  void ReleasePad();
  // Down at the next sample and up at the one after, so it is held for exactly one frame.
  void PressKey(std::string_view name);
  void PressButton(std::string_view name);
  // A touch that begins at the next sample and ends, where it began, at the one after.
  // Returns its finger id.
  int Tap(Vec2 position);
  // Take effect at once: the screen size is the window's, not an event.
  void SetScreenSize(int width, int height);
  void SetMobile(bool mobile) { mobile_ = mobile; }
  // Whether events wait for a sample (the drive language waits for none before `frames`).
  bool HasPendingEvents() const;
  // Told of every feeding call from now on (nullptr: none); not owned.
  void SetListener(InputListener* listener) { listener_ = listener; }

  // ---- Sampling --------------------------------------------------------------------------
  // The frame's unscaled step, which rates (a stick's turn) are read against.
  void SetFrameStep(double seconds) { frameStep_ = seconds > 0 && seconds < 1 ? seconds : kStep60; }
  void Sample();

  // ---- The frame's state -----------------------------------------------------------------
  const std::vector<Touch>& Touches() const { return touches_; }
  bool Key(std::string_view name) const;
  bool KeyDown(std::string_view name) const;
  bool KeyUp(std::string_view name) const;
  // Takes the key's going down in this frame away from everything that reads it later (the
  // back key, once the UI answered it).
  void ConsumeKeyDown(std::string_view name);
  // The same for a named button: its sources' going down in this frame (a pad's B, once the
  // UI took it as the back key).
  void ConsumeButtonDown(std::string_view name);
  bool Button(std::string_view name) const;
  bool ButtonDown(std::string_view name) const;
  bool ButtonUp(std::string_view name) const;
  float Axis(std::string_view name) const;
  Vec2 MousePosition() const { return mouse_; }
  // Whether the mouse was ever moved (headless runs and phones have none).
  bool MouseSeen() const { return mouseSeen_; }
  Vec2 MouseDelta() const { return mouseDelta_; }
  Vec2 ScrollDelta() const { return scroll_; }
  bool MouseButton(int b) const;
  bool MouseButtonDown(int b) const;
  bool MouseButtonUp(int b) const;
  bool PadButtonHeld(PadButton b) const;
  bool PadButtonDown(PadButton b) const;
  // With the sticks' dead zone applied.
  float PadAxisValue(PadAxis a) const;
  bool AnyHeld() const;
  int ScreenWidth() const { return width_; }
  int ScreenHeight() const { return height_; }
  bool Mobile() const { return mobile_; }
  InputDevice LastDevice() const { return lastDevice_; }
  bool cursorLocked = false;
  bool cursorVisible = true;
  // The left button is only a finger while the pointer is free (see Cursor::SetFingerOnly).
  bool mouseFingerOnly = false;
  // The d-pad moves a focus over the shown buttons and A presses it (see Input::SetPadNavigation).
  bool padNavigation = true;
  // A button has the pad's focus: the front end then hears A as the pad's, not as a click.
  bool padFocusShown = false;
  Rect padFocusRect;  // GUI space, while padFocusShown

  // The frame's presses (see Input::Pointers): each touch, the mouse's left button among them
  // (kMousePointer).
  static constexpr int kMousePointer = Input::kMousePointer;
  using Pointer = rw::Pointer;
  const std::vector<Pointer>& Pointers() const { return pointers_; }
  const Pointer* FindPointer(int id) const;

  // ---- Owners of presses (see Input) ---------------------------------------------------------
  // The UI takes a press that began over one of its elements (hit; nullptr for a GUI-pass
  // button); a control may take it over when the hit lies on its own object or below it.
  void ClaimForUi(int id, const Component* hit);
  // The press ended over the UI in this frame: it is no tap on the objects behind.
  void MarkEndedOverUi(int id);
  bool Claim(int id, const Component& control);
  void Unclaim(int id, const Component& control);
  const Component* Owner(int id) const;
  bool Claimed(int id) const;
  bool OverUi(int id) const;

 private:
  struct Switch {
    bool held = false, down = false, up = false;
    void Set(bool now) {
      if (now && !held) down = true;
      if (!now && held) up = true;
      held = now;
    }
  };
  enum class EventKind { Touch, Key, Button, Axis, MouseMove, MouseButton, Scroll, PadButton, PadAxis };
  struct Event {
    EventKind kind = EventKind::Touch;
    std::string name;
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position{0, 0};
    float value = 0;
    bool down = false;
  };
  void Queue(std::size_t sampleOffset, Event e);
  void Apply(const Event& e);
  void ApplyTouch(const Event& e);
  bool BeganThisSample(int fingerId) const;
  std::vector<Event> WithMouseFinger(std::vector<Event> events);
  void NoteDevice(const Event& e);
  bool MouseFree(int button) const;
  void DropClaims(bool endedOnly);
  // A named input's state across its sources in the input table and what was fed.
  struct Reading {
    bool held = false, down = false, up = false;
  };
  Reading ReadButton(std::string_view lowerName) const;
  // The same from the name's bindings in the input table, already found (null: none).
  template <class Bindings>
  Reading ReadButton(std::string_view lowerName, const Bindings* bindings) const;
  float LookMotion(int component) const;

  std::deque<std::vector<Event>> pending_;
  std::vector<Touch> touches_;
  std::vector<bool> touchBeganNow_;
  std::vector<bool> touchFed_;
  std::map<std::string, Switch, std::less<>> keys_;
  std::map<std::string, Switch, std::less<>> buttonFed_;
  std::map<std::string, float, std::less<>> axisFed_;
  Switch mouseButtons_[3];
  Switch padButtons_[static_cast<int>(PadButton::Count)];
  float padAxes_[static_cast<int>(PadAxis::Count)] = {};
  float padAxesBefore_[static_cast<int>(PadAxis::Count)] = {};  // at the previous sample
  Vec2 mouse_{0, 0}, mousePrev_{0, 0}, mouseDelta_{0, 0}, scroll_{0, 0};
  // Motion of this sample while the left button was held (alone), or the right or middle.
  Vec2 dragLeftOnly_{0, 0}, dragOther_{0, 0};
  std::vector<Pointer> pointers_;
  struct Owning {
    bool ui = false;
    Handle uiHit;   // the element the UI took it over
    Handle owner;   // the control, once one took it
    bool overUi = false;
  };
  std::map<int, Owning> claims_;
  // Named buttons held at the end of the last frame, for their edges across sources.
  std::map<std::string, bool, std::less<>> buttonWasHeld_;
  static constexpr double kStep60 = 1.0 / 60;
  double frameStep_ = kStep60;
  int width_ = 1280;
  int height_ = 720;
  bool mobile_ = false;
  InputDevice lastDevice_ = InputDevice::KeyboardMouse;
  bool mouseSeen_ = false;
  InputListener* listener_ = nullptr;
  void Tell(InputFeed f) {
    if (listener_) listener_->Fed(f);
  }
};

}  // namespace rw
