#include "frontend/window/InputMapper.h"

#include <algorithm>
#include <cmath>

#include "engine/input/InputState.h"

namespace rw {

Vec2 InputMapper::ToTouchSpace(float x, float y) const {
  return {x * scale_, static_cast<float>(height_) - y * scale_};
}

int InputMapper::FingerFor(SDL_FingerID id, bool create) {
  if (auto it = fingers_.find(id); it != fingers_.end()) return it->second;
  if (!create) return -1;
  int n = 0;
  for (bool taken = true; taken; ++n) {
    taken = false;
    for (const auto& [sdl, ours] : fingers_)
      if (ours == n) taken = true;
    if (!taken) break;
  }
  fingers_[id] = n;
  return n;
}

InputMapper::Action InputMapper::Handle(const SDL_Event& e, InputState& input) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      bool down = e.type == SDL_KEYDOWN;
      if (!e.key.repeat) {
        std::string name = SDL_GetKeyName(e.key.keysym.sym);
        if (name.empty()) return Action::None;
        input.FeedKey(name, down);
        if (down)
          heldKeys_.insert(name);
        else
          heldKeys_.erase(name);
      }
      if (!down || e.key.repeat) return Action::None;
      if (e.key.keysym.sym == SDLK_F11 || (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))
        return Action::ToggleFullscreen;
      return Action::None;
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) return Action::None;  // the touch itself is fed
      // A locked pointer stays put; its motion still moves the engine's mouse so the look
      // axes follow it.
      mouse_ = relative_ ? mouse_ + Vec2(e.motion.xrel, -e.motion.yrel) * scale_ : ToTouchSpace(e.motion.x, e.motion.y);
      input.FeedMouseMove(mouse_);
      return Action::None;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return Action::None;
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
      if (button < 0) return Action::None;
      if (!relative_) {
        mouse_ = ToTouchSpace(e.button.x, e.button.y);
        input.FeedMouseMove(mouse_);
      }
      // The engine makes the left button a press of its own (the UI and the on-screen
      // controls take it like a finger) and "Fire1" while nothing owns that press.
      if (button == 0) mouseHeld_ = down;
      input.FeedMouseButton(button, down);
      return Action::None;
    }
    case SDL_MOUSEWHEEL: {
      float dx = e.wheel.preciseX, dy = e.wheel.preciseY;
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dx = -dx, dy = -dy;
      input.FeedScroll({dx, dy});
      return Action::None;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Touch coordinates are fractions of the window.
      int w = 0;
      if (SDL_Window* window = SDL_GetWindowFromID(e.tfinger.windowID)) SDL_GL_GetDrawableSize(window, &w, nullptr);
      Vec2 p{e.tfinger.x * static_cast<float>(w), static_cast<float>(height_) * (1.0f - e.tfinger.y)};
      int id = FingerFor(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (id < 0) return Action::None;
      TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began : e.type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved;
      input.FeedTouch(id, phase, p);
      fingerPositions_[id] = p;
      if (phase == TouchPhase::Ended) {
        fingers_.erase(e.tfinger.fingerId);
        fingerPositions_.erase(id);
      }
      return Action::None;
    }
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERAXISMOTION:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      HandlePad(e, input);
      return Action::None;
    default:
      return Action::None;
  }
}

namespace {
// SDL numbers the game controller's buttons and axes as the engine's pad does.
static_assert(SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1 == static_cast<int>(PadButton::Count));
static_assert(SDL_CONTROLLER_AXIS_TRIGGERRIGHT + 1 == static_cast<int>(PadAxis::Count));
static_assert(SDL_CONTROLLER_BUTTON_START == static_cast<int>(PadButton::Start));
static_assert(SDL_CONTROLLER_AXIS_RIGHTY == static_cast<int>(PadAxis::RightY));
}  // namespace

void InputMapper::HandlePad(const SDL_Event& e, InputState& input) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      // Plugged in while playing, or found at start.
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
        pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
      return;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto it = pads_.find(e.cdevice.which);
      if (it == pads_.end()) return;
      SDL_GameControllerClose(it->second);
      pads_.erase(it);
      // A pad pulled out mid-press lets go of everything it held.
      ReleasePad(input);
      return;
    }
    case SDL_CONTROLLERAXISMOTION: {
      if (e.caxis.axis >= static_cast<int>(PadAxis::Count)) return;
      const auto axis = static_cast<PadAxis>(e.caxis.axis);
      const float v = std::max(-1.0f, static_cast<float>(e.caxis.value) / 32767.0f);
      padAxes_[e.caxis.axis] = v;
      // The left stick moves the pointer instead while the pointer is free (menus, dialogs).
      if (!relative_ && (axis == PadAxis::LeftX || axis == PadAxis::LeftY)) {
        input.FeedPadAxis(axis, 0);
        return;
      }
      input.FeedPadAxis(axis, v);
      return;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      if (e.cbutton.button >= static_cast<int>(PadButton::Count)) return;
      const auto button = static_cast<PadButton>(e.cbutton.button);
      const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      // A clicks like the left mouse button while the pointer is free, unless a button has the
      // d-pad's focus, which A presses; the click ends as it began.
      if (button == PadButton::A && (down ? !relative_ && !input.padFocusShown : padClicking_)) {
        padClicking_ = down;
        mouseHeld_ = down;
        input.FeedMouseButton(0, down);
        return;
      }
      input.FeedPadButton(button, down);
      return;
    }
    default: return;
  }
}

void InputMapper::MovePadPointer(double dt, InputState& input, SDL_Window* window) {
  if (relative_ || pads_.empty() || dt <= 0) return;
  Vec2 stick{padAxes_[0], -padAxes_[1]};
  const float length = glm::length(stick);
  constexpr float kDeadZone = 0.2f;
  if (length < kDeadZone) return;
  // Across a 720-pixel screen in about a second at full tilt, slower near the centre.
  const float speed = static_cast<float>(height_) * 1.1f * std::min(1.0f, (length - kDeadZone) / (1 - kDeadZone));
  // At most a game step's worth a frame, so that the pointer keeps pace with game time.
  Vec2 at = mouse_ + stick / length * speed * static_cast<float>(std::min(dt, 0.1));
  int w = 0, h = 0;
  if (window) SDL_GL_GetDrawableSize(window, &w, &h);
  if (w > 0 && h > 0) at = glm::clamp(at, Vec2(0), Vec2(static_cast<float>(w - 1), static_cast<float>(h - 1)));
  mouse_ = at;
  input.FeedMouseMove(mouse_);
  // The system pointer follows, so the player sees where A will click.
  if (window && scale_ > 0)
    SDL_WarpMouseInWindow(window, static_cast<int>(at.x / scale_), static_cast<int>((static_cast<float>(height_) - at.y) / scale_));
}

void InputMapper::ReleasePad(InputState& input) {
  input.ReleasePad();
  for (float& a : padAxes_) a = 0;
  if (padClicking_) {
    input.FeedMouseButton(0, false);
    mouseHeld_ = false;
  }
  padClicking_ = false;
}

void InputMapper::ReleaseAll(InputState& input) {
  mouseHeld_ = false;
  input.FeedMouseButton(0, false);
  for (const std::string& k : heldKeys_) input.FeedKey(k, false);
  heldKeys_.clear();
  ReleasePad(input);
  input.FeedMouseButton(1, false);
  input.FeedMouseButton(2, false);
  for (const auto& [id, p] : fingerPositions_) input.FeedTouch(id, TouchPhase::Canceled, p);
  fingers_.clear();
  fingerPositions_.clear();
}

void InputMapper::ApplyCursor(InputState& input, SDL_Window* window) {
  if (!window) return;
  bool locked = input.cursorLocked;
  if (locked != relative_) {
    if (SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE) == 0 || !locked) relative_ = locked;
    // The left stick moves the player while the pointer is held, the pointer while it is free.
    for (PadAxis a : {PadAxis::LeftX, PadAxis::LeftY})
      input.FeedPadAxis(a, relative_ ? padAxes_[static_cast<int>(a)] : 0);
  }
  SDL_ShowCursor(input.cursorVisible && !relative_ ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace rw
