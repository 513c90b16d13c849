/*
 * Turns the throttle, pitch, roll and yaw commands into a velocity and a spin once per physics
 * sub-step. OnStart secures a Rigidbody and a starting speed; after that Step limits the commands,
 * updates the speed, looks for ground ahead and hands the motion to the body. Step sets the
 * transform itself only on hitting the ground, which also costs hit points.
 */
#include <algorithm>
#include <cmath>

#include "kits/flight/Piloting.h"
#include "platform/Flight.h"
#include "platform/Time.h"

namespace rw {

namespace {
// std::clamp would let NaN through, so a value that is not finite becomes 0, which lies within
// every range used here.
float Held(float v, float lo, float hi) { return std::isfinite(v) ? std::clamp(v, lo, hi) : 0.0f; }
}  // namespace

float Aircraft::ThrottleSpeed() const {
  // With speeds from 60 to 200, half throttle gives 60 + 0.5 * 140 = 130.
  return minSpeed + Held(throttle, 0, 1) * std::max(0.0f, maxSpeed - minSpeed);
}

void Aircraft::OnStart() {
  body_ = GetComponent<Rigidbody>();
  if (!body_) body_ = &Owner().AddComponent<Rigidbody>();
  // Step sets the velocity outright, so gravity or drag would only pull the body off the model
  // between steps.
  body_->useGravity = false;
  body_->drag = 0;
  body_->angularDrag = 0;
  if (!(speed > 0)) speed = ThrottleSpeed();
}

// Before each physics sub-step, so the model flies the same at any frame rate.
void Aircraft::OnFixedStep() { Step(Time::Delta()); }

void Aircraft::Step(float dt) {
  if (!(dt > 0) || !std::isfinite(dt)) return;
  throttle = Held(throttle, 0, 1);
  pitch = Held(pitch, -1, 1);
  roll = Held(roll, -1, 1);
  yaw = Held(yaw, -1, 1);

  Transform& t = GetTransform();
  const Quat q = t.Rotation();
  const Vec3 forward = q * math::Forward();
  const Vec3 right = q * math::Right();

  const float toward = ThrottleSpeed() - speed;
  speed += std::clamp(toward, -acceleration * dt, acceleration * dt);
  // Climbing makes forward.y positive and costs speed; a dive gives it back, up to the clamp
  // below.
  speed -= climbEffect * forward.y * dt;
  speed = std::clamp(std::isfinite(speed) ? speed : minSpeed, minSpeed, std::max(minSpeed, maxSpeed));

  // Turn rates about the aircraft's own axes (nose down, nose right and right wing up are the
  // positive rotations), plus the heading change that a bank brings.
  Vec3 local(-pitch * pitchRate, yaw * yawRate, -roll * rollRate);
  Vec3 spin = q * (local * math::kDegToRad);
  // A lowered right wing makes right.y negative: at -0.5 and a bankTurnRate of 30 the nose swings
  // right by 15 degrees a second.
  spin += math::Up() * (-right.y * bankTurnRate * math::kDegToRad);

  Vec3 velocity = forward * speed;
  const Vec3 from = t.Position();
  const float reach = speed * dt + groundClearance;
  bool hitGround = false;
  Vec3 ground{0, 0, 0};
  const Vec3 next = from + velocity * dt;
  const float floor = flight::GroundHeight(next);
  if (next.y < floor + groundClearance) {
    hitGround = true;
    ground = {next.x, floor, next.z};
  }
  for (const RaycastHit& h : Physics::RaycastAll(from, forward, reach)) {
    GameObject* o = h.Object();
    // The aircraft's own colliders and anything with a rigidbody do not count as ground.
    if (!o || o->GetComponentInParent<Aircraft>() == this || h.AttachedRigidbody()) continue;
    if (!hitGround || h.point.y > ground.y) ground = h.point;
    hitGround = true;
    break;
  }

  if (hitGround) {
    crashed = true;
    Vec3 level{forward.x, 0, forward.z};
    // In a vertical dive the heading vanishes, but the right axis is then horizontal and can
    // replace it.
    if (glm::length(level) < 1e-3f) level = right;
    t.SetPosition({from.x, std::max(from.y, ground.y + groundClearance), from.z});
    t.SetRotation(math::LookRotation(glm::normalize(level)));
    velocity = glm::normalize(level) * speed;
    spin = Vec3(0);
    if (auto* health = GetComponent<AircraftHealth>()) health->ApplyDamage(crashDamage, nullptr);
  }
  // The crash damage may just have destroyed the owner.
  if (body_ && !Owner().IsDestroying()) {
    body_->velocity = velocity;
    body_->angularVelocity = spin;
  }
}

}  // namespace rw
