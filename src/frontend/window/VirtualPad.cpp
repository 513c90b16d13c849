/*
 * Feeds scripted pad input through an SDL virtual joystick, so button and axis changes come back
 * as ordinary controller events. Attaching records the joystick's instance id in a set shared by
 * the whole process, and the static event filter looks ids up there. An id outlives its pad in
 * that set until the filter sees the removal event.
 */
#include "frontend/window/VirtualPad.h"

#include <algorithm>
#include <cmath>

namespace rw {
namespace {
// Instance ids of the attached virtual pads.
std::set<SDL_JoystickID>& Scripted() {
  static std::set<SDL_JoystickID> ids;
  return ids;
}
}  // namespace

VirtualPad::~VirtualPad() { Detach(); }

std::string VirtualPad::Attach() {
  // A second call while attached succeeds and changes nothing; an empty string means success here
  // and in Detach.
  if (joystick_) return "";
  if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return "this run has no game-controller support";
  deviceIndex_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, static_cast<int>(PadAxis::Count),
                                           static_cast<int>(PadButton::Count), 0);
  if (deviceIndex_ < 0) return std::string("cannot attach a virtual pad: ") + SDL_GetError();
  joystick_ = SDL_JoystickOpen(deviceIndex_);
  if (!joystick_) {
    SDL_JoystickDetachVirtual(deviceIndex_);
    deviceIndex_ = -1;
    return std::string("cannot open the virtual pad: ") + SDL_GetError();
  }
  Scripted().insert(SDL_JoystickInstanceID(joystick_));
  // Triggers rest at their lowest value, not at the middle of the range.
  SetAxis(PadAxis::LeftTrigger, 0);
  SetAxis(PadAxis::RightTrigger, 0);
  return "";
}

std::string VirtualPad::Detach() {
  if (!joystick_) return "";
  // Read before the close, since the handle can't be queried afterwards.
  const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
  SDL_JoystickClose(joystick_);
  joystick_ = nullptr;
  int index = deviceIndex_;
  deviceIndex_ = -1;
  // Device indices shift as devices come and go; the instance id does not.
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_JoystickGetDeviceInstanceID(i) == id) index = i;
  return SDL_JoystickDetachVirtual(index) == 0 ? "" : std::string("cannot detach the virtual pad: ") + SDL_GetError();
}

void VirtualPad::SetButton(PadButton button, bool down) {
  if (joystick_) SDL_JoystickSetVirtualButton(joystick_, static_cast<int>(button), down ? 1 : 0);
}

// Out-of-range values are clamped. A trigger maps 0 to -32768 and 1 to 32767; a stick maps -1 to
// -32767, 0 to 0 and 1 to 32767.
void VirtualPad::SetAxis(PadAxis axis, float value) {
  if (!joystick_) return;
  const bool trigger = axis == PadAxis::LeftTrigger || axis == PadAxis::RightTrigger;
  // The controller layer reads a trigger's whole raw range as 0 .. 1.
  const double raw = trigger ? std::clamp(value, 0.0f, 1.0f) * 65535.0 - 32768.0 : std::clamp(value, -1.0f, 1.0f) * 32767.0;
  SDL_JoystickSetVirtualAxis(joystick_, static_cast<int>(axis), static_cast<Sint16>(std::lround(raw)));
}

bool VirtualPad::IsScripted(const SDL_Event& e) {
  switch (e.type) {
    // For this event `which` is a device index, not an instance id, so the set can't answer.
    case SDL_CONTROLLERDEVICEADDED: return SDL_JoystickIsVirtual(e.cdevice.which) == SDL_TRUE;
    case SDL_CONTROLLERDEVICEREMOVED: {
      // Looked up before the erase, so the removal itself still counts as scripted.
      const bool known = Scripted().count(e.cdevice.which) > 0;
      Scripted().erase(e.cdevice.which);
      return known;
    }
    case SDL_CONTROLLERAXISMOTION: return Scripted().count(e.caxis.which) > 0;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: return Scripted().count(e.cbutton.which) > 0;
    default: return false;
  }
}

}  // namespace rw
