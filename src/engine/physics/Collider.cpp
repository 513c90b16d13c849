/*
 * Answers questions about a collider's extent and owner, and keeps the physics system told of its
 * life cycle. Enabling registers the collider, disabling or destroying unregisters it, and a
 * changed shape field queues its entry for rebuilding. The world bounds follow each shape's own
 * scaling rules, so they have to agree with the shapes built for Bullet.
 */
#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "platform/Physics.h"

namespace rw {

// ---- Bounds, hits ----------------------------------------------------------------------

bool Bounds::Contains(Vec3 p) const {
  Vec3 lo = Min(), hi = Max();
  // Both ends are inclusive: a point on a face counts as inside.
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& o) const {
  Vec3 a = Min(), b = Max(), c = o.Min(), d = o.Max();
  // Boxes that only touch do intersect, such as 0 to 1 and 1 to 2 on an axis.
  return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y && a.z <= d.z && b.z >= c.z;
}

void Bounds::Encapsulate(Vec3 p) { *this = FromMinMax(glm::min(Min(), p), glm::max(Max(), p)); }

void Bounds::Encapsulate(const Bounds& b) {
  *this = FromMinMax(glm::min(Min(), b.Min()), glm::max(Max(), b.Max()));
}

GameObject* RaycastHit::Object() const {
  Collider* c = collider.Get();
  // A collider already being destroyed counts as no object, so callers have to handle nullptr even
  // after a hit.
  return c && !c->IsDestroying() ? &c->Owner() : nullptr;
}

Transform* RaycastHit::GetTransform() const {
  GameObject* go = Object();
  return go ? &go->GetTransform() : nullptr;
}

Rigidbody* RaycastHit::AttachedRigidbody() const {
  Collider* c = collider.Get();
  return c ? c->AttachedRigidbody() : nullptr;
}

// ---- Collider --------------------------------------------------------------------------

namespace {

// Gives the axis-aligned box around a transformed box. Taking absolute matrix entries adds up each
// axis's largest reach: half extents of 0.5 turned 45 degrees about Y give 0.707 in x and z.
Bounds TransformBounds(const Bounds& local, const glm::mat4& m) {
  Vec3 c(m * glm::vec4(local.center, 1));
  Vec3 e(0);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) e[i] += std::fabs(m[j][i]) * local.extents[j];
  return {c, e};
}

}  // namespace

Bounds Collider::GetBounds() const {
  const Transform& t = GetTransform();
  switch (ShapeKind()) {
    case Shape::Sphere: {
      auto& s = static_cast<const SphereCollider&>(*this);
      Vec3 sc = glm::abs(t.LossyScale());
      // The largest scale axis sets the radius, so the sphere stays round: radius 0.5 at scale (1,
      // 2, 3) gives 1.5.
      return {t.TransformPoint(s.center), Vec3(s.radius * std::max(sc.x, std::max(sc.y, sc.z)))};
    }
    case Shape::Controller: {
      auto& cc = static_cast<const CharacterController&>(*this);
      Vec3 sc = glm::abs(t.LossyScale());
      float r = cc.radius.get() * std::max(sc.x, sc.z);
      float h = std::max(cc.height.get() * sc.y, 2 * r);
      // The centre turns with the object but the extents do not, since a controller stays upright.
      return {t.Position() + t.Rotation() * (cc.center.get() * t.LossyScale()), Vec3(r, h * 0.5f, r)};
    }
    case Shape::Terrain: {
      Bounds b = LocalBounds();
      b.center += t.Position();
      return b;
    }
    default: return TransformBounds(LocalBounds(), t.LocalToWorld());
  }
}

Rigidbody* Collider::AttachedRigidbody() const { return Owner().GetComponentInParent<Rigidbody>(); }

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
  PhysicsSystem* ps = PhysicsSystem::Current();
  return ps && ps->RaycastOne(*this, ray.origin, ray.direction, maxDistance, hit);
}

void Collider::ShapeFieldSet() {
  auto* e = static_cast<PhysicsSystem::Impl::Entry*>(entry_);
  // The flag lets an entry into the list once, however many fields change before the list is
  // worked off. An unregistered collider has no entry to queue.
  if (!e || e->reshaped) return;
  e->reshaped = true;
  e->impl->reshaped.push_back(e);
}

void Collider::OnEnable() {
  if (PhysicsSystem* ps = PhysicsSystem::Current()) ps->Register(*this);
}

void Collider::OnDisable() {
  if (PhysicsSystem* ps = PhysicsSystem::Current()) ps->Unregister(*this);
}

void Collider::OnDestroy() {
  if (PhysicsSystem* ps = PhysicsSystem::Current()) ps->Unregister(*this);
}

Bounds CapsuleCollider::LocalBounds() const {
  Vec3 e(radius);
  // The height includes the caps, so the half length cannot fall below the radius: radius 0.5 and
  // height 0.6 give 0.5 on every axis.
  e[std::clamp(direction.get(), 0, 2)] = std::max(height * 0.5f, radius.get());
  return {center, e};
}

Bounds CharacterController::LocalBounds() const {
  return {center, Vec3(radius.get(), std::max(height * 0.5f, radius.get()), radius.get())};
}

}  // namespace rw
