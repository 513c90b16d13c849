/*
 * Moves a character by a wanted displacement and keeps velocity, collision flags and ground
 * contact from one move to the next. SimpleMove adds gravity and goes through Move, which hands
 * over to the physics system when there is one and otherwise just shifts the transform.
 */
#include <cmath>

#include "engine/physics/PhysicsSystem.h"
#include "platform/Physics.h"
#include "platform/Time.h"

namespace rw {

int CharacterController::Move(Vec3 motion) {
  if (!IsActiveAndEnabled()) return kCollidedNone;
  // Written as negated comparisons so that a NaN length also ends here.
  if (!(glm::length(motion) >= minMoveDistance) || !(glm::length(motion) > 0)) {
    // Standing still is not leaving the ground: the last move's contact state stands.
    velocity_ = Vec3(0);
    return kCollidedNone;
  }
  if (PhysicsSystem* ps = PhysicsSystem::Current(); ps && InWorld()) return ps->MoveController(*this, motion);
  GetTransform().SetPosition(GetTransform().Position() + motion);
  float dt = Time::Delta();
  velocity_ = dt > 0 ? motion / dt : Vec3(0);
  collisionFlags_ = kCollidedNone;
  isGrounded_ = false;
  return kCollidedNone;
}

bool CharacterController::SimpleMove(Vec3 speed) {
  float dt = Time::Delta();
  // From rest in the air with gravity -9.81 and dt 0.02, fallSpeed_ becomes about -0.196. On the
  // ground it restarts at 0, and the extra -0.1 below still moves the controller slightly down.
  fallSpeed_ = isGrounded_ ? 0.0f : fallSpeed_ + Physics::Gravity().y * dt;
  Move(Vec3(speed.x * dt, (fallSpeed_ - 0.1f) * dt, speed.z * dt));
  return isGrounded_;
}

}  // namespace rw
