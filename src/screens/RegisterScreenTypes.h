#pragma once
#include "platform/Reflect.h"

namespace rw {
// The front-end screens' behaviours and statics.
void RegisterScreenTypes(Registry& r);
}  // namespace rw
