#pragma once
#include "platform/Reflect.h"

namespace rw {
// The engine's own component types under their plain names, and the scene loader as the
// reader every world loads through. The drive language's commands and fixture types are not
// among them: runs that use a drive script add those (engine/drive/DriveFixtures.h).
void RegisterEngineTypes(Registry& r);
}  // namespace rw
