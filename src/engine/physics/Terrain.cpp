/*
 * Turns a grid of height samples into collision triangles, bounds and point queries, and keeps a
 * list of the enabled terrains. Heights are read through Sample, so the mesh, the bounds and
 * HeightAt agree on clamping and on bad values. The queries take world x and z and subtract the
 * transform's position, while the triangles and bounds are local. Holes are cell numbers that
 * GetTriangles leaves out and IsHole looks up.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Physics.h"

namespace rw {

namespace {
// Live terrains in the order they were enabled.
std::vector<Terrain*>& LiveTerrains() {
  static std::vector<Terrain*> live;
  return live;
}
}  // namespace

// The earliest enabled terrain that is still active wins; null when there is none.
Terrain* Terrain::ActiveTerrain() {
  for (Terrain* t : LiveTerrains())
    if (t->IsActiveAndEnabled()) return t;
  return nullptr;
}

void Terrain::OnEnable() {
  LiveTerrains().push_back(this);
  Collider::OnEnable();
}

void Terrain::OnDisable() {
  auto& live = LiveTerrains();
  // Erasing this way keeps the enable order of the rest, which decides the active terrain.
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  Collider::OnDisable();
}

float Terrain::Sample(int i, int j) const {
  int res = std::max(2, resolution);
  i = std::clamp(i, 0, res - 1);
  j = std::clamp(j, 0, res - 1);
  std::size_t k = static_cast<std::size_t>(j) * static_cast<std::size_t>(res) + static_cast<std::size_t>(i);
  // Rows run along x, so with res 3 the sample (1, 2) is number 2 * 3 + 1 = 7; one past the end of
  // heights counts as 0.
  float h = k < heights.size() ? heights[static_cast<long long>(k)] : 0.0f;
  return std::isfinite(h) ? h * size.y : 0.0f;
}

void Terrain::GetTriangles(std::vector<Vec3>& verts, std::vector<int>& tris) const {
  const int res = std::max(2, resolution);
  // Indices start after the vertices already in verts, so the lists may arrive partly filled.
  const int base = static_cast<int>(verts.size());
  const float dx = size.x / static_cast<float>(res - 1), dz = size.z / static_cast<float>(res - 1);
  for (int j = 0; j < res; ++j)
    for (int i = 0; i < res; ++i) verts.push_back({static_cast<float>(i) * dx, Sample(i, j), static_cast<float>(j) * dz});
  std::vector<bool> hole(static_cast<std::size_t>(res - 1) * static_cast<std::size_t>(res - 1), false);
  for (int h : holes)
    if (h >= 0 && static_cast<std::size_t>(h) < hole.size()) hole[static_cast<std::size_t>(h)] = true;
  for (int j = 0; j + 1 < res; ++j)
    for (int i = 0; i + 1 < res; ++i) {
      if (hole[static_cast<std::size_t>(j * (res - 1) + i)]) continue;
      // Split along the same diagonal as HeightAt.
      int a = base + j * res + i;
      tris.insert(tris.end(), {a, a + res, a + res + 1, a, a + res + 1, a + 1});
    }
}

Bounds Terrain::LocalBounds() const {
  const int res = std::max(2, resolution);
  float lo = Sample(0, 0), hi = lo;
  for (int j = 0; j < res; ++j)
    for (int i = 0; i < res; ++i) {
      lo = std::min(lo, Sample(i, j));
      hi = std::max(hi, Sample(i, j));
    }
  return Bounds::FromMinMax(Vec3(0, lo, 0), Vec3(size.x, hi, size.z));
}

float Terrain::HeightAt(float x, float z) const {
  const int res = std::max(2, resolution);
  Vec3 corner = GetTransform().Position();
  float u = size.x != 0 ? (x - corner.x) / size.x * static_cast<float>(res - 1) : 0;
  float v = size.z != 0 ? (z - corner.z) / size.z * static_cast<float>(res - 1) : 0;
  if (!std::isfinite(u) || !std::isfinite(v)) return corner.y;
  u = std::clamp(u, 0.0f, static_cast<float>(res - 1));
  v = std::clamp(v, 0.0f, static_cast<float>(res - 1));
  // The far edge belongs to the last cell, so i + 1 and j + 1 stay on the grid.
  int i = std::min(static_cast<int>(u), res - 2), j = std::min(static_cast<int>(v), res - 2);
  float fx = u - static_cast<float>(i), fz = v - static_cast<float>(j);
  float h00 = Sample(i, j), h10 = Sample(i + 1, j), h01 = Sample(i, j + 1), h11 = Sample(i + 1, j + 1);
  // With h00 0, h10 1, h01 2, h11 4 and fx 0.25, fz 0.5, the first form gives 0 + 0.5 * 2 + 0.25 *
  // 2 = 1.5.
  float h = fz > fx ? h00 + fz * (h01 - h00) + fx * (h11 - h01) : h00 + fx * (h10 - h00) + fz * (h11 - h10);
  return corner.y + h;
}

bool Terrain::IsHole(float x, float z) const {
  const int res = std::max(2, resolution);
  Vec3 corner = GetTransform().Position();
  float u = size.x != 0 ? (x - corner.x) / size.x * static_cast<float>(res - 1) : -1;
  float v = size.z != 0 ? (z - corner.z) / size.z * static_cast<float>(res - 1) : -1;
  // Written as a negation so that NaN, like a point outside, counts as no hole.
  if (!(u >= 0 && v >= 0 && u <= static_cast<float>(res - 1) && v <= static_cast<float>(res - 1))) return false;
  int cell = std::min(static_cast<int>(v), res - 2) * (res - 1) + std::min(static_cast<int>(u), res - 2);
  return std::find(holes.begin(), holes.end(), cell) != holes.end();
}

}  // namespace rw
