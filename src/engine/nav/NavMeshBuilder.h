#pragma once
// Bakes a tiled Detour navigation mesh from world triangles with Recast. Tiles are built on
// worker threads and added in a fixed order, so the mesh does not depend on the thread count.
#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"

class dtNavMesh;

namespace rw {

struct NavBakeSettings {
  float agentRadius = 0.5f;
  float agentHeight = 2;
  float agentMaxClimb = 0.4f;
  float agentMaxSlope = 45;
  float cellSize = 0.25f;
  float cellHeight = 0.1f;
  int tileSize = 64;
};

struct NavGeometry {
  std::vector<float> verts;  // x, y, z per vertex
  std::vector<int> tris;     // three indices per triangle, counter-clockwise seen from above
  void Add(const std::vector<Vec3>& v, const std::vector<int>& t);
  bool Empty() const { return tris.empty(); }
};

struct NavMeshDeleter {
  void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

class NavMeshBuilder {
 public:
  struct Result {
    NavMeshPtr mesh;  // null when nothing walkable was found or the bake failed
    int tiles = 0;
    int polygons = 0;
    std::string error;  // why the bake failed, or ""
  };
  // threads 0: as many as the machine has (at most 8).
  static Result Build(const NavGeometry& geometry, const NavBakeSettings& settings, int threads = 0);
};

}  // namespace rw
