#pragma once
#include "platform/Reflect.h"

namespace rw {
// Colliders, bodies, the character controller and the navigation components, under their
// plain names.
void RegisterPhysicsTypes(Registry& r);
}  // namespace rw
