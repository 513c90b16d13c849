// Ray casts, overlaps and the character controller's sweeps against the physics world.
#include <algorithm>
#include <cmath>
#include <map>

#include "engine/physics/PhysicsWorldImpl.h"

namespace rw {

using Impl = PhysicsSystem::Impl;
using Entry = Impl::Entry;

namespace {

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// For a compound, Bullet passes the child's index in this field; a plain convex shape comes with
// no shape info and gives -1. EntryOf ignores the index for objects that stand for a single
// collider.
int ChildOf(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : -1; }

// Collects ray hits in one of two ways: the nearest into best, or, when all is set, the nearest
// hit of each collider into hits. Filtering happens twice, because a body is one Bullet object
// with several colliders and its child is known only once it has been hit.
class RayCallback final : public btCollisionWorld::RayResultCallback {
 public:
  RayCallback(const Impl& m, PhysicsSystem::Query q, btVector3 origin, bool all)
      : m_(m), q_(q), origin_(origin), all_(all) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o->getUserIndex() == kEntryRecord) return Wanted(*static_cast<const Entry*>(o->getUserPointer()));
    // A body passes as a whole here and its children are judged one by one in addSingleResult; an
    // object with neither record is left out.
    return o->getUserIndex() == kBodyRecord;
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    Entry* e = m_.EntryOf(r.m_collisionObject, ChildOf(r.m_localShapeInfo));
    // Returning the fraction unchanged makes Bullet go on as if nothing was hit, so a rejected
    // collider does not hide what lies behind it.
    if (!e || !Wanted(*e)) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (!all_) {
      // Lowering the closest fraction shortens the ray for the rest of the test, so later results
      // can only be nearer.
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = r.m_collisionObject;
      best = {e, r.m_hitFraction, n};
      return r.m_hitFraction;
    }
    // One collider can be reported more than once, for example for several triangles of a mesh, so
    // only its smallest fraction is kept. The closest fraction is left alone here, which keeps the
    // ray at full length.
    auto [it, fresh] = hits.try_emplace(e->seq, Found{e, r.m_hitFraction, n});
    if (!fresh && r.m_hitFraction < it->second.fraction) it->second = {e, r.m_hitFraction, n};
    return m_closestHitFraction;
  }

  struct Found {
    Entry* entry = nullptr;
    btScalar fraction = 1;
    btVector3 normal{0, 0, 0};
  };
  Found best;
  std::map<std::uint64_t, Found> hits;

 private:
  // A ray does not hit what it starts inside.
  bool Wanted(const Entry& e) const { return m_.Accepts(e, q_) && !e.shape.Contains(m_.WorldPoseOf(e), origin_); }
  const Impl& m_;
  PhysicsSystem::Query q_;
  btVector3 origin_;
  bool all_;
};

class OverlapCallback final : public btCollisionWorld::ContactResultCallback {
 public:
  OverlapCallback(const Impl& m, PhysicsSystem::Query q, const btCollisionObject* probe) : m_(m), q_(q), probe_(probe) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o->getUserIndex() == kEntryRecord) return m_.Accepts(*static_cast<const Entry*>(o->getUserPointer()), q_);
    return o->getUserIndex() == kBodyRecord;
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // Bullet may hand over the pair in either order, so the other object, and the child index that
    // goes with it, are picked by comparing with the probe.
    bool probeFirst = w0->getCollisionObject() == probe_;
    Entry* e = m_.EntryOf(probeFirst ? w1->getCollisionObject() : w0->getCollisionObject(), probeFirst ? index1 : index0);
    // Bullet also reports points that are still a small distance apart; zero or less means
    // touching or overlapping. The map drops repeats of a collider that has several contact
    // points.
    if (e && cp.getDistance() <= 0 && m_.Accepts(*e, q_)) found.emplace(e->seq, e);
    return 0;
  }
  std::map<std::uint64_t, Entry*> found;

 private:
  const Impl& m_;
  PhysicsSystem::Query q_;
  const btCollisionObject* probe_;
};

// What a character controller bumps into: solid colliders outside its own hierarchy.
bool Blocks(const Impl& m, const Entry& self, const Entry& e) {
  if (&e == &self || e.trigger || !e.built) return false;
  // A null owner means a collider that does not move with anything, so two null owners must not
  // count as the same hierarchy.
  if (e.owner && e.owner == self.owner) return false;
  return !m.self.LayersIgnored(self.collider->Layer(), e.collider->Layer());
}

class SweepCallback final : public btCollisionWorld::ClosestConvexResultCallback {
 public:
  // The direction is normalised here, so from and to must differ; the sweep in Move returns early
  // for moves shorter than 1e-7.
  SweepCallback(const Impl& m, const Entry& self, const btVector3& from, const btVector3& to)
      : ClosestConvexResultCallback(from, to), m_(m), self_(self), dir_((to - from).normalized()) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o->getUserIndex() == kEntryRecord) return Blocks(m_, self_, *static_cast<const Entry*>(o->getUserPointer()));
    return o->getUserIndex() == kBodyRecord;
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    Entry* e = m_.EntryOf(r.m_hitCollisionObject, ChildOf(r.m_localShapeInfo));
    if (!e || !Blocks(m_, self_, *e)) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Surfaces the move leaves or slides along do not stop it.
    if (n.dot(dir_) >= -1e-4f) return m_closestHitFraction;
    // Only surfaces that face the move get this far. Moving along x over a floor with normal
    // (0,1,0) gives a dot product of 0 and is passed over; a wall facing straight back gives -1
    // and shortens the sweep.
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
  }

 private:
  const Impl& m_;
  const Entry& self_;
  btVector3 dir_;
};

// Records, for each collider that blocks the controller, the deepest contact and the direction
// that leads the controller out of it. Overlaps of up to 1e-4 are ignored, so resting contact does
// not cause a push.
class PenetrationCallback final : public btCollisionWorld::ContactResultCallback {
 public:
  PenetrationCallback(const Impl& m, const Entry& self) : m_(m), self_(self) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o->getUserIndex() == kEntryRecord) return Blocks(m_, self_, *static_cast<const Entry*>(o->getUserPointer()));
    return o->getUserIndex() == kBodyRecord;
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    bool selfFirst = w0->getCollisionObject() == self_.object.get();
    Entry* e = m_.EntryOf(selfFirst ? w1->getCollisionObject() : w0->getCollisionObject(), selfFirst ? index1 : index0);
    if (!e || !Blocks(m_, self_, *e) || cp.getDistance() >= -1e-4f) return 0;
    // The normal on B points toward A.
    btVector3 n = selfFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
    float depth = -cp.getDistance();
    // A new record starts with depth 0, so the first contact that gets here replaces it.
    auto& d = deepest[e->seq];
    if (depth > d.second) d = {n, depth};
    return 0;
  }
  std::map<std::uint64_t, std::pair<btVector3, float>> deepest;

 private:
  const Impl& m_;
  const Entry& self_;
};

}  // namespace

// ---- Ray casts and overlaps ----------------------------------------------------------------

bool Impl::Accepts(const Entry& e, const Query& q) const {
  if (!e.built) return false;
  if (!(LayerBit(e.collider->Layer()) & q.mask)) return false;
  // A trigger passes only when the query asks for Collide; solid colliders pass with either
  // setting.
  return q.triggers == QueryTriggers::Collide || !e.trigger;
}

// Turns a ray into the finite segment that Bullet tests, and returns false when it cannot hit
// anything. The outputs are complete only when it returns true.
bool Impl::RayEndpoints(Vec3 origin, Vec3 direction, float maxDistance, btVector3& from, btVector3& to,
                        float& length, Vec3& unit) const {
  // The negated comparison also rejects a NaN distance, while an infinite one is accepted and
  // clipped below.
  if (entries.empty() || !Finite(origin) || !Finite(direction) || !(maxDistance > 0)) return false;
  float len = glm::length(direction);
  if (!(len > 1e-12f)) return false;
  unit = direction / len;
  // An unlimited ray ends where the world does, which keeps hit distances precise.
  btVector3 lo, hi;
  broadphase->getBroadphaseAabb(lo, hi);
  // Clips the ray against the world's box one axis at a time. With x from -10 to 10, an origin at
  // x = -15 and direction +x, the ray enters at 5 and leaves at 25.
  float enter = 0, exit = std::numeric_limits<float>::infinity();
  for (int i = 0; i < 3; ++i) {
    float o = origin[i], d = unit[i];
    // A ray parallel to this pair of faces never crosses them: it either lies between them for its
    // whole length or misses the box, and dividing by d would be useless.
    if (std::fabs(d) < 1e-12f) {
      if (o < lo[i] || o > hi[i]) return false;
      continue;
    }
    float t0 = (lo[i] - o) / d, t1 = (hi[i] - o) / d;
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    exit = std::min(exit, t1);
  }
  if (exit < enter || exit < 0) return false;
  // The extra unit keeps surfaces on the box's far face inside the segment. In the example above
  // an infinite range becomes 26. Callers multiply the hit fraction by this length, so a shorter
  // segment loses less precision.
  length = std::min(maxDistance, exit + 1.0f);
  from = ToBt(origin);
  to = ToBt(origin + unit * length);
  return true;
}

RaycastHit Impl::MakeHit(const Entry& e, Vec3 origin, Vec3 unit, float distance, const btVector3& normal) const {
  RaycastHit hit;
  hit.distance = distance;
  hit.point = origin + unit * distance;
  // A hit without a usable normal gets one that faces back along the ray.
  hit.normal = normal.length2() > 0 ? FromBt(normal.normalized()) : -unit;
  hit.collider = e.collider;
  return hit;
}

bool PhysicsSystem::RaycastFirst(Vec3 origin, Vec3 direction, float maxDistance, Query q, RaycastHit& hit) {
  Impl& m = *impl_;
  // This does not read moved Transforms: a collider moved since the last full sync is still met at
  // its old pose until SyncTransforms or the next step.
  m.SyncIfDirty();
  btVector3 from, to;
  float length = 0;
  Vec3 unit;
  if (!m.RayEndpoints(origin, direction, maxDistance, from, to, length, unit)) return false;
  RayCallback cb(m, q, from, false);
  m.dynamics->rayTest(from, to, cb);
  if (!cb.best.entry) return false;
  // The fraction refers to the clipped segment, not to maxDistance: 0.25 of a segment of 26 is a
  // distance of 6.5.
  hit = m.MakeHit(*cb.best.entry, origin, unit, cb.best.fraction * length, cb.best.normal);
  return true;
}

std::vector<RaycastHit> PhysicsSystem::RaycastEvery(Vec3 origin, Vec3 direction, float maxDistance, Query q) {
  Impl& m = *impl_;
  m.SyncIfDirty();
  std::vector<RaycastHit> out;
  btVector3 from, to;
  float length = 0;
  Vec3 unit;
  if (!m.RayEndpoints(origin, direction, maxDistance, from, to, length, unit)) return out;
  RayCallback cb(m, q, from, true);
  m.dynamics->rayTest(from, to, cb);
  std::vector<RayCallback::Found> found;
  for (auto& [seq, f] : cb.hits) found.push_back(f);
  // The hits arrive in registration order, and the stable sort keeps that order between colliders
  // at the same distance.
  std::stable_sort(found.begin(), found.end(), [](auto& a, auto& b) { return a.fraction < b.fraction; });
  for (auto& f : found) out.push_back(m.MakeHit(*f.entry, origin, unit, f.fraction * length, f.normal));
  return out;
}

// Tests a single collider with no layer or trigger filter, so a trigger can be hit and nothing
// else can stand in the way. As in the other ray queries, a ray that starts inside the collider
// misses it.
bool PhysicsSystem::RaycastOne(const Collider& c, Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit) {
  Impl& m = *impl_;
  m.SyncIfDirty();
  auto* e = static_cast<Entry*>(c.entry_);
  if (!e || !e->built || !e->shape.shape) return false;
  if (!Finite(origin) || !Finite(direction) || !(maxDistance > 0)) return false;
  float len = glm::length(direction);
  if (!(len > 1e-12f)) return false;
  Vec3 unit = direction / len;
  btTransform pose = m.WorldPoseOf(*e);
  if (e->shape.Contains(pose, ToBt(origin))) return false;
  // Clip an unlimited ray to the collider's own neighbourhood.
  btVector3 lo, hi;
  e->shape.shape->getAabb(pose, lo, hi);
  // The distance to the box's centre plus its whole diagonal always reaches past the far side. For
  // a unit cube 10 away that is 10 + 1.73 + 1 = 12.73.
  float reach = glm::length(origin - FromBt((lo + hi) * 0.5f)) + (hi - lo).length() + 1.0f;
  float length = std::min(maxDistance, reach);
  btVector3 from = ToBt(origin), to = ToBt(origin + unit * length);
  btCollisionWorld::ClosestRayResultCallback cb(from, to);
  // A collider that is part of a body has no object of its own, so the body's object stands in;
  // the shape and pose passed along still limit the test to this collider.
  btCollisionObject* object = e->object ? e->object.get() : e->body->body.get();
  btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from), btTransform(btQuaternion::getIdentity(), to),
                                  object, e->shape.shape.get(), pose, cb);
  if (!cb.hasHit()) return false;
  hit = m.MakeHit(*e, origin, unit, cb.m_closestHitFraction * length, cb.m_hitNormalWorld);
  return true;
}

std::vector<Collider*> PhysicsSystem::Overlap(bool sphere, Vec3 center, Vec3 halfExtents, Quat rotation, Query q) {
  Impl& m = *impl_;
  m.SyncIfDirty();
  std::vector<Collider*> out;
  if (!Finite(center) || !Finite(halfExtents)) return out;
  std::unique_ptr<btCollisionShape> shape;
  if (sphere) {
    if (!(halfExtents.x >= 0)) return out;
    // A zero radius still gets a tiny volume, so it works as a point query; a negative one has
    // already returned nothing.
    shape = std::make_unique<btSphereShape>(std::max(1e-4f, halfExtents.x));
  } else {
    shape = std::make_unique<btBoxShape>(ToBt(glm::max(glm::abs(halfExtents), Vec3(1e-4f))));
  }
  // The probe never joins the world and carries no record, so MayTouch lets it meet everything and
  // OverlapCallback does the filtering. It refers to the shape, which has to outlive it.
  btCollisionObject probe;
  probe.setCollisionShape(shape.get());
  probe.setWorldTransform(btTransform(ToBt(glm::normalize(rotation)), ToBt(center)));
  OverlapCallback cb(m, q, &probe);
  m.dynamics->contactTest(&probe, cb);
  for (auto& [seq, e] : cb.found) out.push_back(e->collider);
  return out;
}

// ---- Character controller ------------------------------------------------------------------

int PhysicsSystem::MoveController(CharacterController& cc, Vec3 motion) { return impl_->Move(cc, motion); }

// Moves the capsule by sweeps rather than by simulation: out of overlaps first, then up, across
// and down, with a second try over a step when the first was blocked at the side. It works on a
// centre point and places the object and Transform at the end. The returned flags tell what was
// met on the way.
int Impl::Move(CharacterController& cc, Vec3 motion) {
  SyncIfDirty();
  auto* self = static_cast<Entry*>(cc.entry_);
  if (!self || !self->built || !self->object) return 0;
  if (!Finite(motion)) motion = Vec3(0);
  auto* shape = static_cast<btConvexShape*>(self->shape.shape.get());
  btCollisionObject& object = *self->object;
  Transform& t = cc.GetTransform();
  const Vec3 startCentre = FromBt(self->shape.Pose(t.Position(), t.Rotation()).getOrigin());
  if (!Finite(startCentre)) return 0;
  Vec3 centre = startCentre;
  // The capsule is placed with no rotation, so it stays upright however the object is turned.
  auto place = [&](Vec3 c) { object.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(c))); };

  // Out of anything that moved into the capsule: only needed after it was put somewhere
  // (or never moved) or when the last step found it overlapping, since its own moves keep a gap.
  if (self->pushed || !self->moved || glm::length(startCentre - self->movedTo) > 1e-5f) {
    // Leaving one collider can push the capsule into another, hence up to four rounds; it stops as
    // soon as a round finds nothing to correct.
    for (int i = 0; i < 4; ++i) {
      place(centre);
      PenetrationCallback pen(*this, *self);
      dynamics->contactTest(&object, pen);
      btVector3 push(0, 0, 0);
      // Goes half a gap further than the overlap, so the sweeps below do not start in contact.
      // Pushes from several colliders add up.
      for (auto& [seq, d] : pen.deepest) push += d.first * (d.second + kControllerGap * 0.5f);
      if (push.length2() < 1e-12f) break;
      centre += FromBt(push);
    }
    self->pushed = false;
  }

  // Sweeps the capsule from `from`; returns whether it hit, with `from` moved as far as it may go.
  auto sweep = [&](Vec3& from, Vec3 delta, btVector3& normal) {
    float len = glm::length(delta);
    if (len < 1e-7f) return false;
    btVector3 a = ToBt(from), b = ToBt(from + delta);
    SweepCallback cb(*this, *self, a, b);
    dynamics->convexSweepTest(shape, btTransform(btQuaternion::getIdentity(), a),
                              btTransform(btQuaternion::getIdentity(), b), cb, 0);
    if (!cb.hasHit()) {
      from += delta;
      return false;
    }
    // Stops short of the surface by the controller gap, and never moves backwards when it is
    // already closer than that. A hit halfway through a move of 2 allows 1 minus the gap.
    float go = std::max(0.0f, cb.m_closestHitFraction * len - kControllerGap);
    from += delta * (go / len);
    normal = cb.m_hitNormalWorld.normalized();
    return true;
  };

  // A slope is walkable when its normal's y reaches this cosine. With a limit of 45 degrees that
  // is 0.707, so a normal with y = 0.8, about 37 degrees, can be walked up.
  const float cosLimit = std::cos(std::clamp(cc.slopeLimit, 0.0f, 90.0f) * math::kDegToRad);
  btVector3 n;

  // Across from `from`, sliding along what is in the way; returns the flags it met.
  auto across = [&](Vec3& from, Vec3 remaining) {
    int met = kCollidedNone;
    for (int i = 0; i < 4 && glm::length(remaining) > 1e-6f; ++i) {
      Vec3 before = from;
      if (!sweep(from, remaining, n)) break;
      float done = glm::length(from - before);
      // The part of the move not yet used: if a move of 1 got 0.3 far, 0.7 of it is left to be
      // redirected.
      Vec3 left = remaining * std::max(0.0f, 1 - done / glm::length(remaining));
      Vec3 normal = FromBt(n);
      if (normal.y >= cosLimit) {
        // Removing the part that goes into the surface turns the rest along the slope: (1,0,0)
        // against the normal (-0.6,0.8,0) becomes (0.64,0.48,0), which climbs.
        left -= normal * glm::dot(left, normal);  // up a walkable slope
      } else if (normal.y <= -cosLimit) {
        met |= kCollidedAbove;
        left -= normal * glm::dot(left, normal);
      } else {
        met |= kCollidedSides;
        // Ground too steep to walk is treated as an upright wall by dropping the normal's y, so
        // pushing against it slides sideways and gains no height.
        Vec3 side(normal.x, 0, normal.z);
        if (glm::length(side) > 1e-6f) {
          side = glm::normalize(side);
          left -= side * glm::dot(left, side);
        }
        left.y = 0;
      }
      remaining = left;
    }
    return met;
  };

  // Down from `from` by `drop`, sliding down steep ground; returns the flags it met.
  auto down = [&](Vec3& from, float drop) {
    int met = kCollidedNone;
    Vec3 d(0, -drop, 0);
    for (int i = 0; i < 3 && glm::length(d) > 1e-6f; ++i) {
      Vec3 before = from;
      if (!sweep(from, d, n)) break;
      Vec3 normal = FromBt(n);
      if (normal.y > 0.05f) met |= kCollidedBelow;
      // Walkable ground ends the fall, and so does a nearly upright surface, which counts as a
      // side. Steep ground in between is marked both below and at the side, and the rest of the
      // drop slides along it: a drop of (0,-1,0) on the normal (0.866,0.5,0) becomes
      // (0.433,-0.75,0).
      if (normal.y >= cosLimit || normal.y <= 0.05f) {
        if (normal.y <= 0.05f) met |= kCollidedSides;
        break;
      }
      met |= kCollidedSides;
      float done = glm::length(from - before);
      Vec3 left = d * std::max(0.0f, 1 - done / glm::length(d));
      d = left - normal * glm::dot(left, normal);
    }
    return met;
  };

  int flags = kCollidedNone;
  const Vec3 horizontal(motion.x, 0, motion.z);
  const float rise = std::max(motion.y, 0.0f), fall = std::max(-motion.y, 0.0f);
  if (rise > 0) {
    float before = centre.y;
    if (sweep(centre, Vec3(0, rise, 0), n) && centre.y - before < rise) flags |= kCollidedAbove;
  }
  // Both attempts below start from this point, after the rise, so that their reach can be
  // compared.
  const Vec3 base = centre;
  int acrossFlags = across(centre, horizontal);
  int downFlags = down(centre, fall);

  // Blocked at the side while on the ground: try it again over the step offset, and keep the
  // stepped move when it lands on ground and gets further.
  const float stepUp = std::max(0.0f, cc.stepOffset);
  // IsGrounded still holds the result of the previous move here, as it is updated at the end.
  if ((acrossFlags & kCollidedSides) && cc.IsGrounded() && stepUp > 0) {
    Vec3 stepped = base;
    float before = stepped.y;
    sweep(stepped, Vec3(0, stepUp, 0), n);
    // A ceiling can cut the climb short, and only what was climbed is given back on the way down:
    // 0.2 climbed with a fall of 0.05 sweeps down 0.25.
    float climbed = stepped.y - before;
    int steppedAcross = across(stepped, horizontal);
    int steppedDown = down(stepped, fall + climbed);
    auto reach = [&](Vec3 p) { return glm::length(Vec3(p.x - base.x, 0, p.z - base.z)); };
    if ((steppedDown & kCollidedBelow) && reach(stepped) > reach(centre) + 1e-4f) {
      centre = stepped;
      acrossFlags = steppedAcross;
      downFlags = steppedDown;
    }
  }
  flags |= acrossFlags | downFlags;

  place(centre);
  // The world does not refresh all boxes on a step, so without this the broadphase would keep the
  // capsule at its old place.
  dynamics->updateSingleAabb(&object);
  Vec3 delta = centre - startCentre;
  // Added as a difference because the capsule's centre can be offset from the object's position.
  t.SetPosition(t.Position() + delta);
  // With the new pose and stamp recorded, the next sync sees nothing to do, and movedTo lets the
  // next call tell its own move from one made elsewhere.
  self->pose = self->shape.Pose(t.Position(), t.Rotation());
  self->stamp = t.ChangeStamp();
  self->moved = true;
  self->movedTo = FromBt(self->pose.getOrigin());
  double dt = world.Time().delta;
  // The velocity is what was really covered, not what was asked for: 0.1 in a frame of 0.02 gives
  // 5. A frame with no time gives zero.
  cc.velocity_ = dt > 0 ? delta / static_cast<float>(dt) : Vec3(0);
  cc.collisionFlags_ = flags;
  // Ground is found only by sweeping down, so a move without a downward part clears this unless
  // the step attempt landed.
  cc.isGrounded_ = (flags & kCollidedBelow) != 0;
  return flags;
}

}  // namespace rw
