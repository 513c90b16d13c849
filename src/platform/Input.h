#pragma once
// Player input as sampled at the start of the frame (step 2): touches, keys, the platform's
// named buttons and axes, the mouse, and the screen size. Values hold for the whole frame.
//
// Two pixel spaces: touch space (touches, the mouse, retained UI) has its origin at the
// bottom-left of the screen with y up; GUI space (the immediate-mode GUI) has its origin at
// the top-left with y down. Screen::ToGui and Screen::FromGui convert between them.
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace rw {

class Component;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position{0, 0};       // touch space
  Vec2 deltaPosition{0, 0};  // since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

// A press under way in this frame: each touch, the mouse's left button among them (as the
// finger Input::kMousePointer, also listed in Touches) unless the game holds the pointer
// (Cursor::SetLocked). A press that begins and ends between two frames is listed as begun in
// one frame and as ended in the next.
struct Pointer {
  int id = 0;           // the touch's finger id
  Vec2 position{0, 0};  // touch space
  Vec2 delta{0, 0};     // since the previous frame
  bool began = false;
  bool ended = false;   // lifted or canceled in this frame
  bool canceled = false;
  bool held = false;    // down now (began counts, ended does not)
};

// What the player plays with, as far as the last input that came from a device tells.
enum class InputDevice { KeyboardMouse, Pad, Touch };

class Input {
 public:
  // The device of the latest key, mouse, pad or touch input (a pad stick counts once pushed
  // past half way); keyboard and mouse until any came. Named buttons and axes fed directly
  // (on-screen controls, the drive language, the player bot) leave it as it is.
  static InputDevice LastDevice();

  // Touches in the order the platform lists them; the mouse's left button is one of them (finger
  // kMousePointer) while the pointer is free. An ended or canceled touch is listed in the frame
  // it ends and is gone the next.
  static const std::vector<Touch>& Touches();
  static int TouchCount();
  // Throws IndexOutOfRangeError outside 0 .. TouchCount() - 1.
  static Touch GetTouch(int index);

  // Keys by SDL name ("Right", "Left", "Escape", "P", "Space"), compared without case.
  static bool GetKey(std::string_view name);      // held
  static bool GetKeyDown(std::string_view name);  // went down in this frame
  static bool GetKeyUp(std::string_view name);    // went up in this frame

  // The platform's named buttons and axes, each from its sources in one input table (keys, mouse,
  // pad) or fed directly (on-screen controls, the drive language). Buttons: "Jump" (Space, pad A),
  // "Fire1" (Left Ctrl, the left mouse button unless a control or the UI owns its press, the
  // right trigger), "Fire2" (Left Alt, the right mouse button, the left trigger), "Cancel"
  // (Escape, pad B), "Menu" (Start), "Reload", "NextWeapon", "PrevWeapon", "Run", "ZoomIn",
  // "ZoomOut", "ThrottleUp", "ThrottleDown", "View" (pad buttons). Held while any source holds it.
  static bool GetButton(std::string_view name);
  static bool GetButtonDown(std::string_view name);
  static bool GetButtonUp(std::string_view name);
  // Takes a key's or a named button's going down in this frame away from everything that reads
  // it later in the frame, once a control has answered it.
  static void ConsumeKeyDown(std::string_view name);
  static void ConsumeButtonDown(std::string_view name);
  // Axes: "Horizontal", "Vertical" (-1 .. 1 from the arrow and WASD keys and the left stick),
  // "Mouse X", "Mouse Y" (mouse motion of this frame times 0.1 while the game holds the pointer
  // or a free mouse button drags, plus the right stick), "Mouse ScrollWheel". A fed value other
  // than 0 stands instead of the sources. Unknown names 0.
  static float GetAxis(std::string_view name);

  // On (the default), a pad's d-pad moves a focus over the shown buttons (the GUI pass's when it
  // drew any, else the retained UI's) and A presses the focused one; the mouse moving drops the
  // focus. Play turns it off, where the d-pad and A have jobs of their own.
  static void SetPadNavigation(bool on);
  static bool PadNavigation();

  // Mouse, in touch space. Buttons: 0 left, 1 right, 2 middle.
  static Vec2 MousePosition();
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vec2 MouseScrollDelta();
  // Whether any key, named button or mouse button is held.
  static bool AnyKey();

  // ---- Presses and who owns them -------------------------------------------------------------
  // A press has at most one owner, from the claim until the press is gone. In frame step 5
  // the UI claims every press that begins over a shown retained-UI element that takes the
  // pointer (a raycast-target graphic, a selectable) or over a GUI-pass button of the last
  // pass. An on-screen control claims a press with ClaimPointer, usually in the frame the
  // press begins, and then follows its moves and hears its release wherever they happen.
  // What an owned press does not do: turn the view ("Mouse X", "Mouse Y"), and, for the mouse,
  // hold the named buttons ("Fire1"); a press that begins or ends over the UI is not a tap on
  // the objects behind it either.
  //
  // Claims are first come, first served: controls claim in their every-frame step (OnFrame); a drag area
  // that lies under other controls (a look area over the whole screen) claims in its late step (OnLateStep),
  // so that the controls over it have had their turn.
  // The mouse's finger id: clear of the platform's finger ids and of -1, which controls use
  // for "no finger".
  static constexpr int kMousePointer = 1000;
  static const std::vector<Pointer>& Pointers();
  // The press with this id in this frame, or nullptr.
  static const Pointer* FindPointer(int pointerId);
  // Makes the control the owner of the press. True when the press exists in this frame and is
  // free, already the control's, or held by the UI over the control's own object or one of its
  // children (a stick drawn as an image). False when someone else owns it.
  static bool ClaimPointer(int pointerId, const Component& control);
  // Gives up a press early; later claims may take it.
  static void ReleasePointer(int pointerId, const Component& control);
  // The control that owns the press, or nullptr (also while the UI holds it).
  static const Component* PointerOwner(int pointerId);
  // Whether anyone (the UI or a control) owns the press.
  static bool IsPointerClaimed(int pointerId);
  // Whether the press began, or in this frame ended, over the UI.
  static bool IsPointerOverUi(int pointerId);
};

// What a program that plays (the player bot) feeds, through the same path as the keys, pads and
// the drive language: each takes effect at the next input sample, so nothing it feeds changes
// the frame under way.
class BotInput {
 public:
  // Holds until fed again; 0 hands the axis back to its keys or mouse.
  static void Axis(std::string_view name, float value);
  static void Button(std::string_view name, bool down);
  // Held for exactly one frame.
  static void PressButton(std::string_view name);
  static void PressKey(std::string_view name);
  // A touch that begins at the next sample and ends where it began at the one after.
  static void Tap(Vec2 touchPoint);
};

class Screen {
 public:
  // Whole pixels; 1280 x 720 headless until told otherwise.
  static int Width();
  static int Height();
  // Touch space to GUI space and back: (x, H - y), with H the current height.
  static Vec2 ToGui(Vec2 touchPoint);
  static Vec2 FromGui(Vec2 guiPoint);
  // Pixels per unit of a layout made for 1280 x 720, by the canvases' default rule: what
  // GUI-pass drawing and on-screen controls multiply their sizes by.
  static float UiScale();
  // Pixels per unit of the HUD, which matches the screen's shorter side against 720 (a canvas's
  // MatchShorterSide) so that its text stays readable in portrait and on 4:3 screens.
  static float HudScale();
};

class Cursor {
 public:
  // The window keeps the pointer captured and hidden while locked.
  static bool IsLocked();
  static void SetLocked(bool locked);
  static bool IsVisible();
  static void SetVisible(bool visible);
  // While set and the pointer is free, the left mouse button is a finger and nothing else, as on
  // a touch screen: it holds no "Fire1" and its drags turn no view.
  static bool IsFingerOnly();
  static void SetFingerOnly(bool fingerOnly);
};

class Device {
 public:
  // True when the game runs on a phone or tablet; the desktop and headless runs say false.
  static bool IsMobile();
};

}  // namespace rw
