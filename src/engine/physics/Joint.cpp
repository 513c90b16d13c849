/*
 * Ties a joint's constraint to its enabled state: the physics system holds it, and without a
 * current system Connected reports false.
 */
#include "engine/physics/PhysicsSystem.h"
#include "platform/Physics.h"

namespace rw {

void Joint::OnEnable() {
  if (PhysicsSystem* ps = PhysicsSystem::Current()) ps->RegisterJoint(*this);
}

void Joint::OnDisable() {
  if (PhysicsSystem* ps = PhysicsSystem::Current()) ps->UnregisterJoint(*this);
}

bool Joint::Connected() const {
  const PhysicsSystem* ps = PhysicsSystem::Current();
  return ps && ps->JointConnected(*this);
}

}  // namespace rw
