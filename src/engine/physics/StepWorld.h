#pragma once
// Bullet's discrete dynamics world, with still colliders kept out of its object list.
//
// Each step walks that list several times (bounds, kinematic poses, islands), so a level of
// thousands of colliders that never move cost every step a pass over all of them. Collision
// objects that are neither bodies nor kinematic stay in the broadphase, where pairs, contacts
// and queries find them as before, but not in the list: their bounds change only when the
// physics system moves them (through Place), they never join an island and never wake, which
// is what the step did with them anyway.
#include <unordered_set>
#include <vector>

#include <btBulletDynamicsCommon.h>

namespace rw {

class StepWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  ~StepWorld() override;

  void addCollisionObject(btCollisionObject* object, int group, int mask) override;
  void removeCollisionObject(btCollisionObject* object) override;
  using btDiscreteDynamicsWorld::addRigidBody;
  void addRigidBody(btRigidBody* body, int group, int mask) override;
  void removeRigidBody(btRigidBody* body) override;

  // Puts an object at pose and brings its bounds up to date. A still one also wakes the
  // sleeping bodies its old or new bounds meet: nothing else would, and a body resting on it
  // would hang where it was.
  void Place(btCollisionObject* object, const btTransform& pose);

  // Still colliders, held outside the object list.
  int StillCount() const { return static_cast<int>(still_.size()); }
  bool IsStill(const btCollisionObject* object) const { return still_.count(object) != 0; }

 protected:
  void createPredictiveContacts(btScalar timeStep) override;
  void internalSingleStepSimulation(btScalar timeStep) override;

 private:
  // The object goes back into the list for Bullet's own removal.
  void Readmit(btCollisionObject* object);
  const std::vector<btRigidBody*>& Sleepers();
  // Wakes the sleeping bodies whose bounds meet the box and that may touch the object.
  void WakeWithin(const btCollisionObject* object, const btVector3& min, const btVector3& max);
  std::unordered_set<const btCollisionObject*> still_;
  // The bodies asleep after the last step, gathered when first needed.
  std::vector<btRigidBody*> sleepers_;
  long long steps_ = 0, sleepersAt_ = -1;
};

}  // namespace rw
