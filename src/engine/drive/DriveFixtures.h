#pragma once
// Small behaviours for drive scripts that show the engine core at work (lifecycle order, time
// scale, delayed calls, scene loads). Their names start with "Fixture".
#include <string>

#include "platform/Reflect.h"

namespace rw {

// Idempotent.
void RegisterDriveFixtures(Registry& r);
// The drive language's subsystem commands (tapobject, trigger, ...) and every fixture type.
// Only runs that drive the game (a drive script, the engine's tests) register them: the
// shipped game does not know the fixtures. Idempotent.
void RegisterDriveLanguage(Registry& r);
// Relative scene files named by fixtures are relative to this folder: the one of the scene file
// a drive script loaded last.
void SetDriveFixtureFolder(std::string folder);

}  // namespace rw
