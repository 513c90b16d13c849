/*
 * Fills the one Registry with engine, kit and game types, in that order. RegisterAllTypes is the
 * guarded entry point; RegisterGameTypes has no guard of its own and runs every registration on
 * each call.
 */
#include "progress/RegisterGameTypes.h"

#include "engine/app/RegisterEngineTypes.h"
#include "kits/RegisterKitTypes.h"

namespace rw {

// Each game folder registers its types through one function, called here in dependency order.
void RegisterEnemyTypes(Registry& r);
void RegisterProgressTypes(Registry& r);
void RegisterScreenTypes(Registry& r);
void RegisterWidgetTypes(Registry& r);
void RegisterSceneryTypes(Registry& r);
void RegisterMissionTypes(Registry& r);
void RegisterPlayerControlTypes(Registry& r);
void RegisterFlightCombatTypes(Registry& r);
void RegisterDamageTypes(Registry& r);

void RegisterGameTypes(Registry& r) {
  RegisterProgressTypes(r);
  RegisterEnemyTypes(r);
  RegisterScreenTypes(r);
  RegisterWidgetTypes(r);
  RegisterSceneryTypes(r);
  RegisterMissionTypes(r);
  RegisterPlayerControlTypes(r);
  RegisterFlightCombatTypes(r);
  RegisterDamageTypes(r);
}

void RegisterAllTypes() {
  static bool done = false;
  if (done) return;
  // Set before the work starts, so a nested call returns at once, and a registration that throws
  // is not retried by later calls.
  done = true;
  Registry& r = Registry::Get();
  RegisterEngineTypes(r);
  RegisterKitTypes(r);
  RegisterGameTypes(r);
}

}  // namespace rw
