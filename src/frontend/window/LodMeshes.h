#pragma once
// Coarser versions of the round primitives for objects that cover few pixels: same size,
// same axis, a third (coarse) or a tenth (tiny) of the vertices. Software rasterisers spend most of a frame on vertices,
// and a sphere 60 pixels across looks the same with 12 segments as with 24.
#include "platform/Render.h"

namespace rw {

class LodMeshes {
 public:
  // Level 1 coarse, level 2 tiny; nullptr when the primitive has none (box, plane, quad).
  static const MeshData* Coarse(MeshPrimitive primitive, int level);
  // On-screen radii in pixels below which the coarse and the tiny meshes are drawn.
  static constexpr float kCoarseBelowPixels = 48;
  static constexpr float kTinyBelowPixels = 16;
};

}  // namespace rw
