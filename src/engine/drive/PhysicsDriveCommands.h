#pragma once

namespace rw {
// The drive language's physics commands: `trigger enter|exit ZONE OTHER` and `collide A B`.
void RegisterPhysicsDriveCommands();
}  // namespace rw
