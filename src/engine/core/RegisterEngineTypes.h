#pragma once
#include "platform/Reflect.h"

namespace rw {
// The core's own types: Component, Behaviour, Transform. The whole engine's, subsystems
// included, are registered from above (engine/app/RegisterEngineTypes.h).
void RegisterCoreTypes(Registry& r);
}  // namespace rw
