/*
 * Reports a hit once per opened latch, with a callback, an effect and optional hiding.
 */
#include "platform/Log.h"
#include "platform/Objects.h"
#include "platform/Shooting.h"

namespace rw {

void BulletHitTarget::Hit() { Hit(GetTransform().Position()); }

void BulletHitTarget::Hit(Vec3 point) {
  if (!reportLatch) return;
  Log::Write("Its Hit ");
  // Closed before reportKill runs, so a handler that calls Hit again returns at once.
  reportLatch = false;
  ++reports;
  if (reportKill) reportKill();
  if (hitEffect) {
    GameObject& effect = Instantiate(hitEffect, point, Quat{1, 0, 0, 0});
    if (effectLifetime > 0) Destroy(effect, effectLifetime);
  }
  if (hideOnReport) Owner().SetActive(false);
}

void BulletHitTarget::OnTapRelease() {
  if (hitOnTap) Hit();
}

}  // namespace rw
