#include "engine/physics/PrimitiveMesh.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Reflect.h"

namespace rw {

namespace {

// The primitive named by the object's renderer, read through the registry so that physics
// does not depend on the renderer's header: its "mesh" or "primitive" field, text or enum.
std::string RendererPrimitive(const GameObject& go) {
  Component* r = go.GetComponentByName("Renderer");
  if (!r || !r->Type()) return "";
  for (const char* name : {"mesh", "primitive"}) {
    const FieldDesc* f = r->Type()->FindField(name);
    if (!f || !f->type) continue;
    const TypeDesc* d = f->type();
    void* at = f->address(r);
    if (d->kind == Kind::String) return *static_cast<std::string*>(at);
    if (d->kind == Kind::Enum && d->read) {
      Value v = d->read(at);
      if (auto* i = std::get_if<std::int64_t>(&v))
        for (auto& [member, value] : d->enumerators)
          if (value == *i) return member;
    }
  }
  return "";
}

}  // namespace

void MeshCollider::GetTriangles(std::vector<Vec3>& verts, std::vector<int>& tris) const {
  if (!triangles.empty()) {
    const int base = static_cast<int>(verts.size());
    const int n = static_cast<int>(vertices.size());
    verts.insert(verts.end(), vertices.begin(), vertices.end());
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
  std::string name = mesh.empty() ? RendererPrimitive(Owner()) : mesh;
  if (name.empty()) {
    Log::Diagnostic("MeshCollider on '" + Owner().Name() + "' has no mesh: name a primitive or give triangles");
    return;
  }
  if (!PrimitiveMesh::Build(name, verts, tris))
    Log::Diagnostic("MeshCollider on '" + Owner().Name() + "': unknown mesh \"" + name +
                    "\" (Cube, Sphere, Capsule, Cylinder, Plane or Quad)");
}

Bounds MeshCollider::LocalBounds() const {
  std::vector<Vec3> verts;
  std::vector<int> tris;
  GetTriangles(verts, tris);
  if (tris.empty()) return {};
  Vec3 lo = verts[tris[0]], hi = lo;
  for (int i : tris) {
    lo = glm::min(lo, verts[i]);
    hi = glm::max(hi, verts[i]);
  }
  return Bounds::FromMinMax(lo, hi);
}

}  // namespace rw
