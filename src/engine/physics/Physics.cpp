// The platform's physics functions, acting on the current engine world's physics system.
#include "platform/Physics.h"

#include "engine/physics/PhysicsSystem.h"
#include "platform/Render.h"

namespace rw {

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, LayerMask mask,
                      QueryTriggers triggers) {
  // Null when no engine world is current or it has no physics system; the query then reports a
  // miss and leaves hit untouched.
  PhysicsSystem* ps = PhysicsSystem::Current();
  return ps && ps->RaycastFirst(origin, direction, maxDistance, {mask, triggers}, hit);
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask, QueryTriggers triggers) {
  RaycastHit hit;
  return Raycast(origin, direction, hit, maxDistance, mask, triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask mask, QueryTriggers triggers) {
  return Raycast(ray.origin, ray.direction, hit, maxDistance, mask, triggers);
}

bool Physics::Linecast(Vec3 from, Vec3 to, RaycastHit& hit, LayerMask mask, QueryTriggers triggers) {
  // The raw difference serves as direction, since the ray query normalises it, and its length is
  // the range, so nothing beyond the end point is hit. From (0,0,0) to (0,0,5) is a ray of length
  // 5. Two equal points give no direction and count as a miss.
  float length = glm::length(to - from);
  return length > 0 && Raycast(from, to - from, hit, length, mask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                                            QueryTriggers triggers) {
  PhysicsSystem* ps = PhysicsSystem::Current();
  return ps ? ps->RaycastEvery(origin, direction, maxDistance, {mask, triggers}) : std::vector<RaycastHit>{};
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 center, float radius, LayerMask mask, QueryTriggers triggers) {
  PhysicsSystem* ps = PhysicsSystem::Current();
  if (!ps) return {};
  // For a sphere, Overlap reads the radius from the first component and the rotation has no
  // effect; the identity quaternion lists w first.
  return ps->Overlap(true, center, Vec3(radius), Quat(1, 0, 0, 0), {mask, triggers});
}

std::vector<Collider*> Physics::OverlapBox(Vec3 center, Vec3 halfExtents, Quat orientation, LayerMask mask,
                                           QueryTriggers triggers) {
  PhysicsSystem* ps = PhysicsSystem::Current();
  if (!ps) return {};
  return ps->Overlap(false, center, halfExtents, orientation, {mask, triggers});
}

Collider* Physics::Pick(Vec3 origin, Vec3 direction, float maxDistance) {
  RaycastHit hit;
  // Triggers are included here, so a collider that blocks nothing can still be picked.
  if (!Raycast(origin, direction, hit, maxDistance, kDefaultRaycastLayers, QueryTriggers::Collide)) return nullptr;
  return hit.collider.Get();
}

Collider* Physics::PickFromScreen(Vec2 touchPoint) {
  Camera* cam = Camera::Main();
  if (!cam) return nullptr;
  ScreenRay ray = cam->ScreenPointToRay(touchPoint);
  return Pick(ray.origin, ray.direction);
}

void Physics::SyncTransforms() {
  if (PhysicsSystem* ps = PhysicsSystem::Current()) ps->SyncTransforms();
}

Vec3 Physics::Gravity() {
  PhysicsSystem* ps = PhysicsSystem::Current();
  return ps ? ps->Gravity() : PhysicsSystem::DefaultGravity();
}

void Physics::SetGravity(Vec3 g) {
  // With a live system only that system's gravity changes. Without one, the value becomes the
  // default that a physics system copies when it is constructed.
  if (PhysicsSystem* ps = PhysicsSystem::Current())
    ps->SetGravity(g);
  else
    PhysicsSystem::SetDefaultGravity(g);
}

// The layer table is static, so this works before a world exists and holds for every physics
// system in the process.
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) { PhysicsSystem::IgnoreLayerCollision(a, b, ignore); }

bool Physics::GetIgnoreLayerCollision(int a, int b) { return PhysicsSystem::LayersIgnored(a, b); }

}  // namespace rw
