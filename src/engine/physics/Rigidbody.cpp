/*
 * Links a rigid body component to the current physics world, which it looks up on each call and
 * does without when there is none. Forces and torques are only summed here, in pending members;
 * nothing in these methods applies them.
 */
#include <cmath>

#include "engine/physics/PhysicsSystem.h"
#include "platform/Physics.h"

namespace rw {

void Rigidbody::OnEnable() {
  if (PhysicsSystem* ps = PhysicsSystem::Current()) ps->RegisterBody(*this);
}

void Rigidbody::OnDisable() {
  if (PhysicsSystem* ps = PhysicsSystem::Current()) ps->UnregisterBody(*this);
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  // One NaN or infinity would spoil the running sum for every later call, so the whole vector is
  // dropped.
  if (!std::isfinite(force.x) || !std::isfinite(force.y) || !std::isfinite(force.z)) return;
  switch (mode) {
    case ForceMode::Force: pendingForce_ += force; break;
    // Mass is read at the time of the call: an acceleration of 3 on a mass of 2 adds a force of 6.
    case ForceMode::Acceleration: pendingForce_ += force * mass; break;
    case ForceMode::Impulse: pendingImpulse_ += force; break;
    case ForceMode::VelocityChange: pendingImpulse_ += force * mass; break;
  }
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
  if (!std::isfinite(torque.x) || !std::isfinite(torque.y) || !std::isfinite(torque.z)) return;
  // The mode only selects the sum; unlike in AddForce, no factor is applied.
  if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
    pendingTorque_ += torque;
  else
    pendingAngularImpulse_ += torque;
}

// Both set the transform at once and leave the velocity fields alone.
void Rigidbody::MovePosition(Vec3 position) { GetTransform().SetPosition(position); }
void Rigidbody::MoveRotation(Quat rotation) { GetTransform().SetRotation(rotation); }

bool Rigidbody::IsSleeping() const {
  auto* ps = PhysicsSystem::Current();
  // Without a physics world the answer is false.
  return ps && ps->BodyIsSleeping(*this);
}

void Rigidbody::WakeUp() {
  if (auto* ps = PhysicsSystem::Current()) ps->SetBodySleeping(*this, false);
}

void Rigidbody::Sleep() {
  if (auto* ps = PhysicsSystem::Current()) ps->SetBodySleeping(*this, true);
}

}  // namespace rw
