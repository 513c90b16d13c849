/*
 * Turns the geometry between an aircraft and a world point into stick commands, angles and lead
 * points, and finds nearby aircraft. Nothing is kept between calls: the answers come from
 * transforms, bodies and the live aircraft list as they stand. AngleOffNose serves both the gun
 * sight test and the search cone, and VelocityOf feeds the lead prediction.
 */
#include "kits/flight/Piloting.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Objects.h"

namespace rw::flight {

namespace {
// A NaN would pass straight through std::clamp, so non-finite commands become a neutral stick.
float Clamp1(float v) { return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f; }
}  // namespace

Steer SteerTowards(const Transform& t, Vec3 aimPoint) {
  Steer s;
  Vec3 to = aimPoint - t.Position();
  float len = glm::length(to);
  // Written as a negation so that a NaN length also returns the neutral Steer.
  if (!(len > 1e-3f)) return s;
  Quat q = t.Rotation();
  Vec3 local = glm::inverse(q) * (to / len);
  // Behind: turn hard the short way round.
  if (local.z < 0) local.x = local.x >= 0 ? 1.0f : -1.0f;
  // The floor on z keeps the angle just under 90 degrees: a point behind has x at 1, giving about
  // 1.52 rad, and the bank then clips at 1.3.
  const float off = std::atan2(local.x, std::max(local.z, 0.05f));
  const float desiredBank = std::clamp(off * 1.6f, -1.3f, 1.3f);
  const Vec3 right = q * math::Right();
  const Vec3 up = q * math::Up();
  const float bank = std::atan2(-right.y, up.y);  // positive: right wing down
  s.roll = Clamp1((desiredBank - bank) * 2.0f);
  // The extra 0.6 keeps the pull on for a point dead astern, where local.y is near zero.
  s.pitch = Clamp1(local.y * 4.0f + (local.z < 0 ? 0.6f : 0.0f));
  s.yaw = Clamp1(local.x * 3.0f);
  return s;
}

float AngleOffNose(const Transform& t, Vec3 point) {
  Vec3 to = point - t.Position();
  float len = glm::length(to);
  if (!(len > 1e-4f)) return 0;
  // Rounding can push the dot product past 1, where acos gives NaN.
  float c = std::clamp(glm::dot(t.Forward(), to / len), -1.0f, 1.0f);
  return std::acos(c) * math::kRadToDeg;
}

bool InGunSights(const Transform& t, Vec3 leadPoint, float cone) {
  const float d = math::Distance(t.Position(), leadPoint);
  // The angle that 6 units fill at this distance: 45 degrees at 6 units, about 3.4 at 100, so far
  // out the cone decides.
  const float widened = std::atan2(6.0f, std::max(d, 1.0f)) * math::kRadToDeg;
  return AngleOffNose(t, leadPoint) <= std::max(cone, widened);
}

AircraftHealth* NearestAircraft(const GameObject& self, float range, float cone) {
  AircraftHealth* best = nullptr;
  float bestDist = range;
  const Transform& t = self.GetTransform();
  for (AircraftHealth* a : AircraftHealth::Live()) {
    if (&a->Owner() == &self) continue;
    Vec3 p = a->GetTransform().Position();
    float d = math::Distance(t.Position(), p);
    // An aircraft exactly at range still counts, and of two equally near the later one wins.
    if (d > bestDist) continue;
    if (cone < 180 && AngleOffNose(t, p) > cone) continue;
    best = a;
    bestDist = d;
  }
  return best;
}

AircraftHealth* AircraftOf(GameObject* object) {
  return object ? object->GetComponentInParent<AircraftHealth>() : nullptr;
}

Vec3 TurningLead(Vec3 shooter, const GameObject& target, float shotSpeed) {
  const Vec3 p = target.GetTransform().Position();
  const Vec3 v = VelocityOf(target);
  const auto* rb = target.GetComponent<Rigidbody>();
  const Vec3 spin = rb ? rb->angularVelocity : Vec3(0);
  // Without spin the path is straight; leaving here also keeps the division by the spin's length
  // below from meeting zero.
  if (!(shotSpeed > 0) || glm::length(spin) < 1e-3f) return CockpitHud::LeadPoint(shooter, p, v, shotSpeed);
  auto at = [&](float t) {
    // The velocity turns with the spin: integrate in a few steps.
    constexpr int kSteps = 8;
    const float dt = t / kSteps;
    const float angle = glm::length(spin) * dt;
    const Quat turn = glm::angleAxis(angle, spin / glm::length(spin));
    Vec3 pos = p, vel = v;
    for (int i = 0; i < kSteps; ++i) {
      pos += vel * dt;
      vel = turn * vel;
    }
    return pos;
  };
  float t = math::Distance(shooter, p) / shotSpeed;
  // Flight time depends on where the target will be, and that on flight time, so the estimate is
  // refined three times.
  for (int i = 0; i < 3; ++i) t = math::Distance(shooter, at(t)) / shotSpeed;
  return at(std::min(t, 5.0f));
}

float GroundHeight(Vec3 p) {
  Terrain* terrain = Terrain::ActiveTerrain();
  // The lowest finite float; min() would be a tiny positive number.
  return terrain ? terrain->HeightAt(p.x, p.z) : -std::numeric_limits<float>::max();
}

Vec3 VelocityOf(const GameObject& object) {
  if (auto* a = object.GetComponent<rw::Aircraft>()) return a->Velocity();
  if (auto* rb = object.GetComponent<Rigidbody>()) return rb->velocity;
  return Vec3(0);
}

}  // namespace rw::flight
