#pragma once
// A small behaviour for drive scripts and fixture scenes that shows the engine's input, GUI
// and pointer facilities at work. Its name starts with "Fixture", like the core's fixtures.
#include "platform/Reflect.h"

namespace rw {
// Idempotent.
void RegisterIoFixtures(Registry& r);
}  // namespace rw
