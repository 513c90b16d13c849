#pragma once
#include "platform/Reflect.h"

namespace rw {
// The game's behaviours, records, enumerations and static classes.
void RegisterGameTypes(Registry& r);
// Engine, kits and game, once per process (later calls do nothing).
void RegisterAllTypes();
}  // namespace rw
