#pragma once
// Coarser versions of the round primitives for objects that cover few pixels: same size,
// same axis, a third of the vertices. Software rasterisers spend most of a frame on vertices,
// and a sphere 60 pixels across looks the same with 12 segments as with 24.
#include "platform/Render.h"

namespace rw {

class LodMeshes {
 public:
  // The coarse mesh, or nullptr when the primitive has none (box, plane, quad).
  static const MeshData* Coarse(MeshPrimitive primitive);
  // On-screen radius in pixels below which the coarse mesh is drawn.
  static constexpr float kCoarseBelowPixels = 48;
};

}  // namespace rw
