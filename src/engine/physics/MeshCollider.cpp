/*
 * Supplies a mesh collider's triangles in its own space, from explicit lists if given, else from a
 * primitive, and derives the local bounds from them. Both outputs are appended to, so indices are
 * shifted by the vertices already present.
 */
#include "engine/physics/ColliderShape.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Render.h"

namespace rw {

void MeshCollider::GetTriangles(std::vector<Vec3>& verts, std::vector<int>& tris) const {
  if (!triangles.empty()) {
    const int base = static_cast<int>(verts.size());
    const int n = static_cast<int>(vertices.size());
    verts.insert(verts.end(), vertices.begin(), vertices.end());
    // A length such as 7 is reported too: the loop takes two triangles and leaves the last index
    // out.
    bool bad = triangles.size() % 3 != 0;
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
      int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
      if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
        bad = true;
        continue;
      }
      tris.insert(tris.end(), {base + a, base + b, base + c});
    }
    if (bad)
      Log::Diagnostic("MeshCollider on '" + Owner().Name() + "': triangles must be whole threes of indices below " +
                      std::to_string(n) + "; the others are left out");
    return;
  }
  MeshPrimitive primitive = mesh;
  // The collider's own primitive wins; the renderer's is only a fallback.
  if (primitive == MeshPrimitive::None)
    if (auto* r = Owner().GetComponent<Renderer>()) primitive = r->mesh;
  if (primitive == MeshPrimitive::None) {
    Log::Diagnostic("MeshCollider on '" + Owner().Name() + "' has no mesh: name a primitive, give triangles or add a renderer");
    return;
  }
  AppendPrimitive(primitive, verts, tris);
}

Bounds MeshCollider::LocalBounds() const {
  std::vector<Vec3> verts;
  std::vector<int> tris;
  GetTriangles(verts, tris);
  // With no usable triangle there is no first vertex to start from, so the default bounds are
  // returned.
  if (tris.empty()) return {};
  Vec3 lo = verts[tris[0]], hi = lo;
  // Goes through the indices, so vertices that no triangle uses do not widen the bounds.
  for (int i : tris) {
    lo = glm::min(lo, verts[i]);
    hi = glm::max(hi, verts[i]);
  }
  return Bounds::FromMinMax(lo, hi);
}

}  // namespace rw
