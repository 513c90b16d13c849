#pragma once
// Turns SDL events into the engine's input: keys by their SDL names, the mouse position and
// buttons, real touches (ids from 0) and the wheel. The engine makes the named buttons and
// axes from these, and the left button's press from the mouse (see Input::Pointers). F11 and Alt+Enter, which switch the
// window to fullscreen, are reported as an action and fed as keys too.
#include <SDL.h>

#include <map>
#include <set>
#include <string>

#include "engine/input/InputState.h"
#include "platform/Math.h"

namespace rw {

class InputMapper {
 public:
  enum class Action { None, ToggleFullscreen };

  // Drawable pixels per window unit (HiDPI), and the drawable height for the y flip.
  void SetMetrics(float pixelsPerPoint, int drawableHeight) {
    scale_ = pixelsPerPoint;
    height_ = drawableHeight;
  }
  Action Handle(const SDL_Event& e, InputState& input);
  // Lets go of every key, button and touch: the window lost focus in the middle of a press.
  void ReleaseAll(InputState& input);
  // Follows the engine's cursor lock and visibility (relative mouse mode while locked).
  void ApplyCursor(InputState& input, SDL_Window* window);
  bool MouseHeld() const { return mouseHeld_; }
  // Once a frame: while the pointer is free, a pad's left stick moves it.
  void MovePadPointer(double dt, InputState& input, SDL_Window* window);
  bool HasPad() const { return !pads_.empty(); }

 private:
  Vec2 ToTouchSpace(float windowX, float windowY) const;
  void HandlePad(const SDL_Event& e, InputState& input);
  void ReleasePad(InputState& input);
  int FingerFor(SDL_FingerID id, bool create);

  float scale_ = 1;
  int height_ = 720;
  bool mouseHeld_ = false;
  bool relative_ = false;
  Vec2 mouse_{0, 0};  // last fed position, touch space
  std::map<SDL_FingerID, int> fingers_;
  std::map<int, Vec2> fingerPositions_;
  std::set<std::string> heldKeys_;
  std::map<SDL_JoystickID, SDL_GameController*> pads_;
  float padAxes_[6] = {};      // the last of each axis, -1 .. 1
  bool padClicking_ = false;  // A is holding the left mouse button
};

}  // namespace rw
