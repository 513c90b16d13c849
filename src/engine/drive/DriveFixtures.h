#pragma once
// Small behaviours for drive scripts that show the engine core at work (lifecycle order, time
// scale, delayed calls, scene loads). Their names start with "Fixture".
#include <string>

#include "platform/Reflect.h"

namespace rw {

// Idempotent.
void RegisterDriveFixtures(Registry& r);
// Relative scene files named by fixtures are relative to this folder: the one of the scene file
// a drive script loaded last.
void SetDriveFixtureFolder(std::string folder);

}  // namespace rw
