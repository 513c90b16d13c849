/*
 * Makes DamageManager1 known to the registry by name, with its settings and callable operations.
 * ApplyDamage is registered twice, and the casts pick the overload that each entry binds.
 */
#include "combat/DamageManager1.h"
#include "platform/Reflect.h"

namespace rw {

void RegisterDamageTypes(Registry& r) {
  using D = DamageManager1;
  r.Add<D>("DamageManager1")
      .Field("deadbody", &D::deadbody)
      .Field("hp", &D::hp)
      .Field("Score", &D::Score)
      .Private("distancedamage", &D::distancedamage)
      .Op("ApplyDamage", static_cast<void (D::*)(int, Vec3, float)>(&D::ApplyDamage))
      .Op("ApplyDamage", static_cast<void (D::*)(int, Vec3, float, int)>(&D::ApplyDamage))
      .Op("Dead", &D::Dead)
      .Op("AfterDead", &D::AfterDead);
}

}  // namespace rw
