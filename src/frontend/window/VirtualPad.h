#pragma once
// The drive language's pad in a window run: an SDL virtual game controller, so that a script's
// pad reaches the game through the same controller events, hot-plug included, as a real one.
#include <SDL.h>

#include <set>
#include <string>

#include "engine/drive/IoDriveCommands.h"

namespace rw {

class VirtualPad final : public DrivePad {
 public:
  ~VirtualPad() override;
  std::string Attach() override;
  std::string Detach() override;
  void SetButton(PadButton button, bool down) override;
  void SetAxis(PadAxis axis, float value) override;

  // Whether a controller event comes from a pad this run attached (a scripted run hears no other).
  static bool IsScripted(const SDL_Event& e);

 private:
  int deviceIndex_ = -1;
  SDL_Joystick* joystick_ = nullptr;
};

}  // namespace rw
