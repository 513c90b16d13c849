#pragma once
// Coarser versions of the round primitives for objects that cover few pixels: same size,
// same axis, about two fifths (middle), a sixth (coarse) or a fifteenth (tiny) of the triangles.
// A software rasteriser pays for every triangle (its vertices, set-up and the part-covered
// blocks along its edges), and a sphere 60 pixels across looks the same with 12 segments as
// with 24. Each level starts where its outline strays from the round one by one to two
// pixels, so that a change of level moves a pixel or less.
#include "platform/Render.h"

namespace rw {

class LodMeshes {
 public:
  static constexpr int kLevels = 3;
  // Level 1 middle, 2 coarse, 3 tiny; nullptr when the primitive has none (box, plane, quad).
  static const MeshData* Coarse(MeshPrimitive primitive, int level);
  // On-screen radii in pixels below which the middle, coarse and tiny meshes are drawn.
  static constexpr float kMiddleBelowPixels = 96;
  static constexpr float kCoarseBelowPixels = 48;
  static constexpr float kTinyBelowPixels = 16;
};

}  // namespace rw
