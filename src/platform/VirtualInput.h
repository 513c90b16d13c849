#pragma once
// The on-screen joystick kit: on-screen controls feed named axes and buttons, which the game
// reads here as it would the platform's own. Each control claims the one press that landed on it
// (Input::ClaimPointer) and hears that press's release anywhere.
#include <string>
#include <string_view>

#include "platform/Asset.h"
#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/Render.h"

namespace rw {

class VirtualInput {
 public:
  // The first non-zero value of the on-screen controls registered under the name; the
  // platform's own axis of that name when they are all at rest or none is registered.
  static float Axis(std::string_view name);
  // An on-screen button of that name, or the platform's, went down in this frame / is held.
  static bool ButtonDown(std::string_view name);
  static bool Button(std::string_view name);
  static bool ButtonUp(std::string_view name);
  // Whether an on-screen control is registered under the name.
  static bool IsRegistered(std::string_view name);
  // A finger another control owns is not free for a new one.
  static bool FingerClaimed(int fingerId);
};

// What every on-screen control shares: a rectangle anchored to a screen corner, in GUI pixels.
class TouchControl : public Behaviour {
 public:
  Vec2 anchor{0, 1};    // 0..1 of the screen, GUI space (0, 1) is bottom-left
  // Offset and size are pixels of a 1280 x 720 screen, scaled by Scale().
  Vec2 offset{0, 0};    // from the anchor to the rectangle's centre, GUI space
  Vec2 size{200, 200};
  Ref<Texture> background;
  Ref<Texture> knob;
  Color tint{1, 1, 1, 0.45f};
  Color pressedTint{1, 1, 1, 0.75f};
  std::string label;
  bool drawWhilePaused = false;  // drawn at time scale 0 too
  // Scaled as a HUD canvas that matches the shorter side (Screen::HudScale), not to fit the
  // 1280 x 720 layout whole (Screen::UiScale): for controls laid out to fit a 720-wide HUD.
  bool matchShorterSide = false;

  int finger = -1;  // the finger this control owns, -1 none

  Rect ScreenRect() const;  // GUI space
  float Scale() const;      // screen pixels per layout pixel
  void OnDisable() override;
  void OnGui() override;

 protected:
  // Follows the touches of this frame: claims a finger that lands inside, tracks it, and lets it
  // go when it lifts. Returns the owned press, or nullptr.
  const struct Pointer* Track();
  virtual void DrawKnob(Rect r) {}
  static void Frame(Rect r, float line, const Ref<Texture>& texture);
  // A point on a stick or a button belongs to it, not to a drag area under it.
  bool InsideAnother(Vec2 p) const;
  bool yields_ = false;
  bool landedThisFrame_ = false;
  bool liftedThisFrame_ = false;
  long long trackedFrame_ = -1;
};

// An on-screen stick: two axes from where the finger stands from where it landed.
class TouchStick : public TouchControl {
 public:
  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";
  float radius = 70;  // travel for a full axis, scaled like size
  Vec2 value{0, 0};
  Vec2 origin{0, 0};  // GUI space, where the finger landed

  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;

 protected:
  void DrawKnob(Rect r) override;
};

// A drag area: "Mouse X" and "Mouse Y" from the owned finger's motion this frame.
class TouchLook : public TouchControl {
 public:
  std::string horizontalAxis = "Mouse X";
  std::string verticalAxis = "Mouse Y";
  float sensitivity = 0.1f;  // axis units per pixel, like the mouse
  Vec2 value{0, 0};

  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;
};

// An on-screen button registering a button name.
class TouchButton : public TouchControl {
 public:
  std::string buttonName = "Fire1";
  bool held = false;
  bool down = false;  // went down in this frame
  bool up = false;
  int presses = 0;

  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;
};

}  // namespace rw
