/*
 * Fills the given registry with the kits' types by running one registration function per kit, of
 * which only the space kit's is defined here.
 */
#include "kits/RegisterKitTypes.h"

#include "kits/flight/RegisterFlightKit.h"
#include "platform/SpaceSky.h"

namespace rw {

namespace {

void RegisterSpaceKit(Registry& r) {
  r.AddRecord<SpaceSky>("SpaceSky")
      .Field("name", &SpaceSky::name)
      .Field("top", &SpaceSky::top)
      .Field("horizon", &SpaceSky::horizon)
      .Field("bottom", &SpaceSky::bottom);
  // The strings are the names that lookups such as FindLive and ReadField go by, so changing one
  // breaks them even though the C++ member stays the same.
  r.Add<SpaceSkySwitcher>("SpaceSkySwitcher")
      .Field("firstSceneIndex", &SpaceSkySwitcher::firstSceneIndex)
      .Field("skies", &SpaceSkySwitcher::skies)
      .Private("current", &SpaceSkySwitcher::current)
      .Op("SwitchSky", &SpaceSkySwitcher::SwitchSky)
      .Op("SwitchToIndex", &SpaceSkySwitcher::SwitchToIndex);
}

}  // namespace

// One function per kit, so that each kit can grow its own list.
void RegisterKitTypes(Registry& r) {
  RegisterPlayerKit(r);
  RegisterShootingKit(r);
  RegisterJoystickKit(r);
  RegisterSpaceKit(r);
  RegisterNpcTypes(r);
  RegisterFlightKit(r);
}

}  // namespace rw
