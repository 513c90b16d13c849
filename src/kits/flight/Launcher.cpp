/*
 * Runs one weapon: its magazine, rate of fire, target lock and shots. Tick must run regularly, as
 * it advances the reload, the cooldown and the lock; TryFire then either refuses or spawns one
 * projectile. An empty magazine starts its reload from either of them, and only the current weapon
 * keeps a lock.
 */
#include <algorithm>
#include <cmath>

#include "kits/flight/Piloting.h"
#include "platform/Flight.h"
#include "platform/Log.h"
#include "platform/Objects.h"
#include "platform/Random.h"

namespace rw {

// Aiming, locking and shot ownership go by the object holding the WeaponControl, since the
// launcher may sit on a child of it.
GameObject& Launcher::Carrier() const {
  auto* weapons = Owner().GetComponentInParent<WeaponControl>();
  return weapons ? weapons->Owner() : Owner();
}

float Launcher::LockDelay(float distance) const {
  // A lockTime of 1 and a lockTimePerKm of 2 need 1 + 3 = 4 seconds at 1500 units.
  return std::max(0.0f, lockTime) + std::max(0.0f, lockTimePerKm) * std::max(0.0f, distance) / 1000.0f;
}

void Launcher::StartReload() {
  if (reloadProgress > 0 || ammo > 0 || (!infiniteAmmo && reserve <= 0)) return;
  reloadProgress = 1;
  if (reloadSound) AudioSource::PlayClipAtPoint(reloadSound, Carrier().GetTransform().Position());
}

void Launcher::Tick(float dt, bool current, bool trigger) {
  if (reloadProgress > 0) {
    // Progress falls from 1 to 0: with a reloadTime of 2, a step of 0.5 takes it to 0.75.
    reloadProgress -= dt / std::max(reloadTime, 1e-3f);
    if (reloadProgress <= 0) {
      reloadProgress = 0;
      // With 5 rounds in reserve a magazine of 20 gets just those 5.
      const int refill = infiniteAmmo ? magazineSize : std::min(magazineSize, reserve);
      if (!infiniteAmmo) reserve -= refill;
      ammo = std::max(ammo, 0) + refill;
    }
  } else {
    StartReload();
  }
  cooldown_ -= dt;
  // Between bursts the gun waits at most one shot's delay, never banks shots.
  if (!trigger && cooldown_ < 0) cooldown_ = 0;
  if (current) {
    UpdateLock(dt);
  } else {
    lockTarget.Reset();
    lockTimer = 0;
    locked = false;
  }
}

void Launcher::UpdateLock(float dt) {
  if (!homing) return;
  GameObject& self = Carrier();
  AircraftHealth* candidate = flight::NearestAircraft(self, lockRange, lockCone);
  GameObject* c = candidate ? &candidate->Owner() : nullptr;
  // Another nearest aircraft, or none, starts the lock over.
  if (c != lockTarget.Get()) {
    lockTarget = c;
    lockTimer = 0;
    locked = false;
    return;
  }
  if (!c) return;
  lockTimer += dt;
  const float d = math::Distance(self.GetTransform().Position(), c->GetTransform().Position());
  // The delay follows the present distance, so a lock can be lost again when the target draws away
  // quickly.
  locked = lockTimer >= LockDelay(d);
}

bool Launcher::TryFire() {
  if (Reloading() || ammo <= 0 || cooldown_ > 0 || !(fireRate > 0)) return false;
  if (!projectile) {
    Log::Diagnostic("Launcher on '" + Owner().Name() + "' has no projectile");
    // Waiting a second keeps the message from repeating on every attempt.
    cooldown_ = 1;
    return false;
  }
  // Adding keeps the overshoot: at 10 shots a second a cooldown of -0.02 becomes 0.08, so the rate
  // holds on average.
  cooldown_ += 1.0 / fireRate;
  GameObject& plane = Carrier();
  const Transform& pt = plane.GetTransform();
  Vec3 muzzle(0, 0, 3);
  if (!muzzles.empty()) {
    // The list may have become shorter since the last shot.
    nextMuzzle_ = nextMuzzle_ % muzzles.Count();
    muzzle = muzzles[nextMuzzle_];
    nextMuzzle_ = (nextMuzzle_ + 1) % muzzles.Count();
  }
  const Vec3 origin = pt.TransformPoint(muzzle);
  Vec3 dir = pt.Forward();
  if (spread > 0) {
    Quat kick = math::AngleAxis(Random::Range(-spread, spread), pt.Up()) * math::AngleAxis(Random::Range(-spread, spread), pt.Right());
    dir = kick * dir;
  }
  GameObject& shot = Instantiate(projectile, origin, math::LookRotation(dir, pt.Up()));
  Projectile* p = shot.GetComponent<Projectile>();
  if (!p) p = &shot.AddComponent<Projectile>();
  // The shot inherits the carrier's own motion.
  p->velocity = dir * projectileSpeed + flight::VelocityOf(plane);
  p->damage = damage;
  p->lifetime = lifetime;
  p->owner = &plane;
  if (homing) {
    p->turnRate = turnRate;
    p->fuseRadius = fuseRadius;
    // Fired without a lock, a homing shot is given no target here.
    if (locked) p->target = lockTarget;
  }
  --ammo;
  if (fireSound) AudioSource::PlayClipAtPoint(fireSound, origin, 0.6f);
  if (ammo <= 0) StartReload();
  return true;
}

}  // namespace rw
