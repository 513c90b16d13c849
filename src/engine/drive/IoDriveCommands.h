#pragma once

namespace rw {
// The drive language's input and interface commands (press, gui, tap, touch, key, button,
// axis, screen, tapobject) and the members it reads on UI, audio and animation components.
void RegisterIoDriveCommands();
}  // namespace rw
