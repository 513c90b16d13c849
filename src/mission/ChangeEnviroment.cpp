/*
 * Turns the stored choice, clamped to 0 .. 3, into a sky name counted from 1: a stored 2 gives
 * "SpaceScene3".
 */
#include "mission/ChangeEnviroment.h"

#include "platform/Format.h"
#include "platform/GameObject.h"
#include "platform/SpaceSky.h"
#include "progress/SettingsStore.h"

namespace rw {

void ChangeEnviroment::OnStart() {
  std::int32_t v = SettingsStore::ClampStoredInt("Enviroment", 0, 3);
  SpaceSkySwitcher* sky = GetComponent<SpaceSkySwitcher>();
  if (!sky) throw MissingReferenceError("no SpaceSkySwitcher on '" + Owner().Name() + "'");
  // The switcher's own start applies this index, so both starts agree on the sky in either order.
  sky->firstSceneIndex = v;
  sky->SwitchTo("SpaceScene" + Format::Int(v + 1));
}

}  // namespace rw
