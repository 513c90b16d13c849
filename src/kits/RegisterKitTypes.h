#pragma once
#include "platform/Reflect.h"

namespace rw {
// The first-person player kit (kits/player) and the shooting kit (kits/shooting).
void RegisterPlayerKit(Registry& r);
void RegisterShootingKit(Registry& r);
// The on-screen joystick kit (kits/joystick).
void RegisterJoystickKit(Registry& r);
// The kits' component types.
void RegisterKitTypes(Registry& r);
// The first-person kit's NPCs and the minimap (kits/player, kits/minimap).
void RegisterNpcTypes(Registry& r);
}  // namespace rw
