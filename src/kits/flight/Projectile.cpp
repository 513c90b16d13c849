/*
 * Flies a projectile one fixed step at a time. Advance bends the velocity towards the target's
 * lead point, checks the step for the fuse and then for ray hits, and moves only if neither went
 * off. It returns false once the flight is over; Detonate and old age both set done_, which turns
 * later calls away.
 */
#include <algorithm>
#include <cmath>

#include "kits/flight/Piloting.h"
#include "platform/Flight.h"
#include "platform/Objects.h"
#include "platform/Time.h"

namespace rw {

void Projectile::OnFixedStep() { Advance(Time::Delta()); }

bool Projectile::Advance(float dt) {
  if (done_) return false;
  if (!(dt > 0) || !std::isfinite(dt)) return true;
  age += dt;
  Transform& t = GetTransform();
  const Vec3 from = t.Position();
  const float speed = glm::length(velocity);
  GameObject* homingOn = target.Get();
  // A target on its way out counts as none, so the projectile flies straight on.
  if (homingOn && homingOn->IsDestroying()) homingOn = nullptr;

  if (homingOn && turnRate > 0 && speed > 0) {
    const Vec3 aim = CockpitHud::LeadPoint(from, homingOn->GetTransform().Position(), flight::VelocityOf(*homingOn), speed);
    const Vec3 dir = velocity / speed;
    const Vec3 want = aim - from;
    const float wantLen = glm::length(want);
    if (wantLen > 1e-3f) {
      const Vec3 w = want / wantLen;
      const float angle = std::acos(std::clamp(glm::dot(dir, w), -1.0f, 1.0f)) * math::kRadToDeg;
      Vec3 axis = glm::cross(dir, w);
      // Parallel or opposite directions have no cross product to normalize, so the turn goes about
      // the up axis.
      if (glm::length(axis) < 1e-6f) axis = t.Up();
      // The turn is capped per step, 90 degrees a second over 0.02 s being 1.8 degrees, and speed
      // is unchanged.
      if (angle > 1e-4f) velocity = (math::AngleAxis(std::min(angle, turnRate * dt), glm::normalize(axis)) * dir) * speed;
    }
  }
  const Vec3 to = from + velocity * dt;

  // The fuse sees the target anywhere along this step, so a fast missile cannot skip past it.
  if (homingOn && fuseRadius > 0) {
    const Vec3 p = homingOn->GetTransform().Position();
    const Vec3 seg = to - from;
    const float len2 = glm::dot(seg, seg);
    // Fraction of the step nearest the target, held to the step's ends; a step without length uses
    // its start.
    const float k = len2 > 0 ? std::clamp(glm::dot(p - from, seg) / len2, 0.0f, 1.0f) : 0.0f;
    const Vec3 closest = from + seg * k;
    if (math::Distance(closest, p) <= fuseRadius) {
      Detonate(closest, flight::AircraftOf(homingOn));
      return false;
    }
  }

  const Vec3 seg = to - from;
  const float len = glm::length(seg);
  if (len > 0) {
    for (const RaycastHit& hit : Physics::RaycastAll(from, seg, len)) {
      GameObject* o = hit.Object();
      if (!o) continue;
      AircraftHealth* victim = flight::AircraftOf(o);
      // Shots pass through the aircraft that fired them.
      if (victim && owner && &victim->Owner() == owner.Get()) continue;
      Detonate(hit.point, victim);
      return false;
    }
  }
  t.SetPosition(to);
  if (speed > 0) t.SetRotation(math::LookRotation(velocity / glm::length(velocity)));
  // Old age removes the projectile without damage or effect.
  if (age >= lifetime) {
    done_ = true;
    Destroy(Owner());
    return false;
  }
  return true;
}

void Projectile::Detonate(Vec3 at, AircraftHealth* victim) {
  done_ = true;
  GetTransform().SetPosition(at);
  if (victim) victim->ApplyDamage(damage, owner.Get());
  if (hitEffect) {
    GameObject& fx = Instantiate(hitEffect, at, GetTransform().Rotation());
    // With a lifetime of zero or less, no timed removal is set for the effect.
    if (effectLifetime > 0) Destroy(fx, effectLifetime);
  }
  Destroy(Owner());
}

}  // namespace rw
