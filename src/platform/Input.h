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

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position{0, 0};       // touch space
  Vec2 deltaPosition{0, 0};  // since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  // Touches in the order the platform lists them. An ended or canceled touch is listed in the
  // frame it ends and is gone the next.
  static const std::vector<Touch>& Touches();
  static int TouchCount();
  // Throws IndexOutOfRangeError outside 0 .. TouchCount() - 1.
  static Touch GetTouch(int index);

  // Keys by SDL name ("Right", "Left", "Escape", "P", "Space"), compared without case.
  static bool GetKey(std::string_view name);      // held
  static bool GetKeyDown(std::string_view name);  // went down in this frame
  static bool GetKeyUp(std::string_view name);    // went up in this frame

  // The platform's named buttons ("Jump", "Fire1", "Fire2"): fed directly or by their keys
  // (Space; Left Ctrl or the left mouse button; Left Alt or the right mouse button).
  static bool GetButton(std::string_view name);
  static bool GetButtonDown(std::string_view name);
  static bool GetButtonUp(std::string_view name);
  // Named axes ("Horizontal", "Vertical": -1 .. 1 from the arrow and WASD keys unless fed;
  // "Mouse X", "Mouse Y": mouse motion of this frame times 0.1 unless fed). Unknown names 0.
  static float GetAxis(std::string_view name);

  // Mouse, in touch space. Buttons: 0 left, 1 right, 2 middle.
  static Vec2 MousePosition();
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vec2 MouseScrollDelta();
  // Whether any key, named button or mouse button is held.
  static bool AnyKey();
};

class Screen {
 public:
  // Whole pixels; 1280 x 720 headless until told otherwise.
  static int Width();
  static int Height();
  // Touch space to GUI space and back: (x, H - y), with H the current height.
  static Vec2 ToGui(Vec2 touchPoint);
  static Vec2 FromGui(Vec2 guiPoint);
};

class Cursor {
 public:
  // The window keeps the pointer captured and hidden while locked.
  static bool IsLocked();
  static void SetLocked(bool locked);
  static bool IsVisible();
  static void SetVisible(bool visible);
};

class Device {
 public:
  // True when the game runs on a phone or tablet; the desktop and headless runs say false.
  static bool IsMobile();
};

}  // namespace rw
