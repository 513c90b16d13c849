/*
 * Finds the object under a touch-space point. At uses the pick function the current world
 * provides; without a world, a service or a function set in it, ByRendererBounds casts the main
 * camera's ray against renderer bounds and keeps the nearest hit.
 */
#include "engine/input/PointerPicker.h"

#include <algorithm>
#include <limits>

#include "engine/core/World.h"
#include "platform/Objects.h"
#include "platform/Render.h"

namespace rw {

namespace {
// Distance along the ray to the box, or a negative number when it misses.
float RayBox(const ScreenRay& ray, const Bounds& b) {
  // Slab test: each axis narrows the stretch tMin .. tMax of the ray inside the box, so 2 .. 5 and
  // 3 .. 4 give 3. Since tMin starts at 0, an origin inside returns 0 and a box behind the origin
  // misses.
  float tMin = 0, tMax = std::numeric_limits<float>::max();
  const Vec3 lo = b.Min(), hi = b.Max();
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to these faces would divide by zero; it can hit only when its origin lies
    // between them.
    if (ray.direction[i] == 0) {
      if (ray.origin[i] < lo[i] || ray.origin[i] > hi[i]) return -1;
      continue;
    }
    float t1 = (lo[i] - ray.origin[i]) / ray.direction[i];
    float t2 = (hi[i] - ray.origin[i]) / ray.direction[i];
    if (t1 > t2) std::swap(t1, t2);
    tMin = std::max(tMin, t1);
    tMax = std::min(tMax, t2);
    if (tMin > tMax) return -1;
  }
  return tMin;
}
}  // namespace

GameObject* PointerPicker::At(Vec2 touchPoint) {
  World* w = World::CurrentOrNull();
  if (const Service* s = w ? w->Find<Service>() : nullptr; s && s->pick) return s->pick(touchPoint);
  return ByRendererBounds(touchPoint);
}

GameObject* PointerPicker::ByRendererBounds(Vec2 touchPoint) {
  Camera* cam = Camera::Main();
  if (!cam) return nullptr;
  ScreenRay ray = cam->ScreenPointToRay(touchPoint);
  GameObject* best = nullptr;
  float bestT = std::numeric_limits<float>::max();
  for (Renderer* r : FindObjectsOfType<Renderer>()) {
    if (!r->IsActiveAndEnabled() || r->mesh == MeshPrimitive::None) continue;
    float t = RayBox(ray, r->WorldBounds());
    if (t >= 0 && t < bestT) {
      bestT = t;
      best = &r->Owner();
    }
  }
  return best;
}

}  // namespace rw
