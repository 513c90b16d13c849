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
// The pad's buttons as the game's named buttons.
const char* PadButtonName(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return "Jump";
    case SDL_CONTROLLER_BUTTON_X: return "Reload";
    case SDL_CONTROLLER_BUTTON_Y: return "NextWeapon";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "NextWeapon";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "PrevWeapon";
    case SDL_CONTROLLER_BUTTON_START: return "Menu";
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return "Run";
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return "ZoomIn";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "ZoomOut";
    default: return nullptr;
  }
}
float StickValue(Sint16 raw) {
  float v = static_cast<float>(raw) / 32767.0f;
  constexpr float kDeadZone = 0.18f;
  if (std::abs(v) < kDeadZone) return 0;
  return std::clamp((v - std::copysign(kDeadZone, v)) / (1 - kDeadZone), -1.0f, 1.0f);
}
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
      // The right stick turns the view like the mouse, in look units per frame.
      constexpr float kLookRate = 0.6f;
      float v = StickValue(e.caxis.value);
      switch (e.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: input.FeedAxis("Horizontal", v); break;
        case SDL_CONTROLLER_AXIS_LEFTY: input.FeedAxis("Vertical", -v); break;
        case SDL_CONTROLLER_AXIS_RIGHTX: input.FeedAxis("Mouse X", v * kLookRate); break;
        case SDL_CONTROLLER_AXIS_RIGHTY: input.FeedAxis("Mouse Y", -v * kLookRate); break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: {
          bool held = e.caxis.value > 16000;
          if (held != padFire_) input.FeedButton("Fire1", padFire_ = held);
          break;
        }
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: {
          bool held = e.caxis.value > 16000;
          if (held != padAim_) input.FeedButton("Fire2", padAim_ = held);
          break;
        }
        default: break;
      }
      return;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const char* name = PadButtonName(e.cbutton.button);
      if (!name) return;
      bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      if (down) padButtons_.insert(name);
      else padButtons_.erase(name);
      input.FeedButton(name, down);
      return;
    }
    default: return;
  }
}

void InputMapper::ReleasePad(InputState& input) {
  for (const char* axis : {"Horizontal", "Vertical", "Mouse X", "Mouse Y"}) input.FeedAxis(axis, 0);
  for (const std::string& b : padButtons_) input.FeedButton(b, false);
  padButtons_.clear();
  if (padFire_) input.FeedButton("Fire1", false);
  if (padAim_) input.FeedButton("Fire2", false);
  padFire_ = padAim_ = false;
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

void InputMapper::ApplyCursor(const InputState& input, SDL_Window* window) {
  if (!window) return;
  bool locked = input.cursorLocked;
  if (locked != relative_) {
    if (SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE) == 0 || !locked) relative_ = locked;
  }
  SDL_ShowCursor(input.cursorVisible && !relative_ ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace rw
