#include "frontend/window/InputMapper.h"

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
    default:
      return Action::None;
  }
}

void InputMapper::ReleaseAll(InputState& input) {
  mouseHeld_ = false;
  input.FeedMouseButton(0, false);
  for (const std::string& k : heldKeys_) input.FeedKey(k, false);
  heldKeys_.clear();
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
