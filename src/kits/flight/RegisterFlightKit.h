/*
 * Declares the call that adds the flight kit's types to a registry.
 */
#pragma once
#include "platform/Reflect.h"

namespace rw {
void RegisterFlightKit(Registry& r);
}  // namespace rw
