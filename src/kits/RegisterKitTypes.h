#pragma once
#include "platform/Reflect.h"

namespace rw {
// The kits' component types.
void RegisterKitTypes(Registry& r);
}  // namespace rw
