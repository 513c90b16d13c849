#pragma once
#include <memory>
#include <string>

#include "engine/input/InputState.h"

namespace rw {
// The drive language's input and interface commands (press, gui, tap, touch, key, button,
// axis, pad, screen, tapobject) and the members it reads on UI, audio and animation components.
void RegisterIoDriveCommands();

// What the `pad` command works: by default the engine's own pad state; a window run puts a
// device in its place, so that the script's pad goes through the platform's controller events.
class DrivePad {
 public:
  virtual ~DrivePad() = default;
  // "" or why it failed.
  virtual std::string Attach() = 0;
  virtual std::string Detach() = 0;
  virtual void SetButton(PadButton button, bool down) = 0;
  // Sticks -1 .. 1 (y down), triggers 0 .. 1.
  virtual void SetAxis(PadAxis axis, float value) = 0;
};
// Replaces the pad the drive language works (nullptr: back to the engine's own).
void SetDrivePad(std::unique_ptr<DrivePad> pad);
}  // namespace rw
