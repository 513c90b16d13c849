#include "kits/RegisterKitTypes.h"

#include "platform/Shooting.h"
#include "platform/SpaceSky.h"

namespace rw {

namespace {

void RegisterShootingKit(Registry& r) {
  r.Add<GunHandling>("GunHandling")
      .Field("crosshairColor", &GunHandling::crosshairColor)
      .Field("crosshairSize", &GunHandling::crosshairSize)
      .Field("crosshairThickness", &GunHandling::crosshairThickness)
      .Static("drawGui", &GunHandling::drawGui);
  r.Add<BulletHitTarget>("BulletHitTarget")
      .Field("hitEffect", &BulletHitTarget::hitEffect)
      .Field("effectLifetime", &BulletHitTarget::effectLifetime)
      .Field("hitOnTap", &BulletHitTarget::hitOnTap)
      .Field("hideOnReport", &BulletHitTarget::hideOnReport)
      .Private("reports", &BulletHitTarget::reports)
      .Op("Hit", static_cast<void (BulletHitTarget::*)()>(&BulletHitTarget::Hit))
      .Op("Hit", static_cast<void (BulletHitTarget::*)(Vec3)>(&BulletHitTarget::Hit))
      .Static("reportLatch", &BulletHitTarget::reportLatch);
}

void RegisterSpaceKit(Registry& r) {
  r.AddRecord<SpaceSky>("SpaceSky")
      .Field("name", &SpaceSky::name)
      .Field("top", &SpaceSky::top)
      .Field("horizon", &SpaceSky::horizon)
      .Field("bottom", &SpaceSky::bottom);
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
  RegisterShootingKit(r);
  RegisterSpaceKit(r);
  RegisterNpcTypes(r);
}

}  // namespace rw
