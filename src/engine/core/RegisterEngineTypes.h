#pragma once
#include "platform/Reflect.h"

namespace rw {
// The engine's own component types, under their plain names.
void RegisterEngineTypes(Registry& r);
// Engine subsystems (input, user interface, audio, physics, ...) add theirs here.
void RegisterEngineComponentTypes(Registry& r);
}  // namespace rw
