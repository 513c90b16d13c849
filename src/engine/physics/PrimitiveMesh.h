#pragma once
// The engine's primitive meshes, in object space: "Cube" (1 × 1 × 1), "Sphere" (radius 0.5),
// "Capsule" (radius 0.5, height 2, along y), "Cylinder" (radius 0.5, height 2), "Plane"
// (10 × 10 in x and z, facing up) and "Quad" (1 × 1 in x and y, facing −z).
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace rw {

class PrimitiveMesh {
 public:
  // Appends the named primitive's triangles; false (nothing appended) for an unknown name.
  static bool Build(std::string_view name, std::vector<Vec3>& verts, std::vector<int>& tris);
  static bool IsKnown(std::string_view name);
};

}  // namespace rw
