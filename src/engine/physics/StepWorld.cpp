#include "engine/physics/StepWorld.h"

namespace rw {

StepWorld::~StepWorld() {
  // The base world releases the proxies of what is in its list only.
  while (!still_.empty()) removeCollisionObject(const_cast<btCollisionObject*>(*still_.begin()));
}

void StepWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
  btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
  if (btRigidBody::upcast(object) || !object->isStaticObject()) return;
  // Bullet's add put it last in the list and made its proxy; keep the proxy, leave the list.
  m_collisionObjects.pop_back();
  object->setWorldArrayIndex(-1);
  // What the island pass gives a still object each step: in no island, no solver body.
  object->setIslandTag(-1);
  object->setCompanionId(-2);
  object->setHitFraction(1);
  still_.insert(object);
}

void StepWorld::Readmit(btCollisionObject* object) {
  object->setWorldArrayIndex(m_collisionObjects.size());
  m_collisionObjects.push_back(object);
}

void StepWorld::removeCollisionObject(btCollisionObject* object) {
  if (!still_.erase(object)) {
    btDiscreteDynamicsWorld::removeCollisionObject(object);
    return;
  }
  // What rested on it falls.
  const btBroadphaseProxy* proxy = object->getBroadphaseHandle();
  const btVector3 min = proxy ? proxy->m_aabbMin : btVector3(0, 0, 0);
  const btVector3 max = proxy ? proxy->m_aabbMax : btVector3(0, 0, 0);
  const int group = proxy ? proxy->m_collisionFilterGroup : 0, mask = proxy ? proxy->m_collisionFilterMask : 0;
  Readmit(object);
  btDiscreteDynamicsWorld::removeCollisionObject(object);
  if (!proxy) return;
  // The proxy is gone: test the group and mask it had, against bodies only.
  for (btRigidBody* body : Sleepers()) {
    const btBroadphaseProxy* p = body->getBroadphaseHandle();
    if (p && !body->isActive() && (p->m_collisionFilterGroup & mask) && (group & p->m_collisionFilterMask) &&
        TestAabbAgainstAabb2(min, max, p->m_aabbMin, p->m_aabbMax))
      body->activate();
  }
}

// The sleepers gathered hold no body that has left or arrived since.
void StepWorld::addRigidBody(btRigidBody* body, int group, int mask) {
  sleepersAt_ = -1;
  btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
}

void StepWorld::removeRigidBody(btRigidBody* body) {
  sleepersAt_ = -1;
  btDiscreteDynamicsWorld::removeRigidBody(body);
}

const std::vector<btRigidBody*>& StepWorld::Sleepers() {
  if (sleepersAt_ != steps_) {
    sleepers_.clear();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      if (!body->isActive() && !body->isStaticOrKinematicObject()) sleepers_.push_back(body);
    }
    sleepersAt_ = steps_;
  }
  return sleepers_;
}

void StepWorld::Place(btCollisionObject* object, const btTransform& pose) {
  object->setWorldTransform(pose);
  // A still object is the one outside the list (index -1): no set look-up per move.
  if (object->getWorldArrayIndex() >= 0) {
    updateSingleAabb(object);
    return;
  }
  const btBroadphaseProxy* proxy = object->getBroadphaseHandle();
  btVector3 min = proxy->m_aabbMin, max = proxy->m_aabbMax;
  updateSingleAabb(object);
  if (Sleepers().empty()) return;
  min.setMin(proxy->m_aabbMin);
  max.setMax(proxy->m_aabbMax);
  WakeWithin(object, min, max);
}

void StepWorld::WakeWithin(const btCollisionObject* object, const btVector3& min, const btVector3& max) {
  auto* own = const_cast<btBroadphaseProxy*>(object->getBroadphaseHandle());
  const btOverlapFilterCallback* filter = getPairCache()->getOverlapFilterCallback();
  for (btRigidBody* body : Sleepers()) {
    btBroadphaseProxy* p = body->getBroadphaseHandle();
    if (!p || body->isActive() || !TestAabbAgainstAabb2(min, max, p->m_aabbMin, p->m_aabbMax)) continue;
    const bool may = filter ? filter->needBroadphaseCollision(own, p)
                            : (own->m_collisionFilterGroup & p->m_collisionFilterMask) &&
                                  (p->m_collisionFilterGroup & own->m_collisionFilterMask);
    if (may) body->activate();
  }
}

void StepWorld::internalSingleStepSimulation(btScalar timeStep) {
  btDiscreteDynamicsWorld::internalSingleStepSimulation(timeStep);
  ++steps_;
}

void StepWorld::createPredictiveContacts(btScalar timeStep) {
  // Only a body with a swept-motion threshold makes predictive contacts; without one the pass
  // is a pose prediction per body that nothing reads, so it is skipped.
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
    if (m_nonStaticRigidBodies[i]->getCcdSquareMotionThreshold() != 0) {
      btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
      return;
    }
  releasePredictiveContacts();
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) m_nonStaticRigidBodies[i]->setHitFraction(1);
}

}  // namespace rw
