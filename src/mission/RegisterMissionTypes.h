#pragma once
#include "platform/Reflect.h"

namespace rw {
// Mission play's behaviours, records and enumeration.
void RegisterMissionTypes(Registry& r);
}  // namespace rw
