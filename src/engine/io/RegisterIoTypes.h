#pragma once
#include "platform/Reflect.h"

namespace rw {
// The engine's user interface, GUI, audio, animation and render types and asset kinds.
void RegisterIoTypes(Registry& r);
}  // namespace rw
