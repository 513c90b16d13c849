#pragma once
#include "platform/Reflect.h"

namespace rw {
// The kits' component types.
void RegisterKitTypes(Registry& r);
// The first-person kit's NPCs and the minimap (kits/player, kits/minimap).
void RegisterNpcTypes(Registry& r);
}  // namespace rw
