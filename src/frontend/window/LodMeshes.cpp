#include "frontend/window/LodMeshes.h"

#include <array>
#include <cmath>
#include <utility>

namespace rw {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr int kSegments = 12;

// A ring at height y with the given radius; normals from (nr, ny) turned around y.
void Ring(MeshData& m, float y, float radius, float nr, float ny, float v) {
  for (int s = 0; s <= kSegments; ++s) {
    float a = 2 * kPi * static_cast<float>(s) / kSegments;
    Vec3 around{std::cos(a), 0, std::sin(a)};
    m.positions.push_back({around.x * radius, y, around.z * radius});
    m.normals.push_back(glm::normalize(Vec3{around.x * nr, ny, around.z * nr}));
    m.uvs.push_back({static_cast<float>(s) / kSegments, v});
  }
}

// Joins consecutive rings added since first; triangles face along their normals.
void Join(MeshData& m, std::uint32_t first, int rings) {
  const auto row = static_cast<std::uint32_t>(kSegments + 1);
  for (int r = 0; r + 1 < rings; ++r)
    for (int s = 0; s < kSegments; ++s) {
      std::uint32_t a = first + static_cast<std::uint32_t>(r) * row + static_cast<std::uint32_t>(s);
      std::uint32_t b = a + 1, c = a + row, d = c + 1;
      for (std::uint32_t i : {a, c, b, b, c, d}) m.indices.push_back(i);
    }
}

void Disc(MeshData& m, float y, bool up) {
  auto centre = static_cast<std::uint32_t>(m.positions.size());
  Vec3 n{0, up ? 1.0f : -1.0f, 0};
  m.positions.push_back({0, y, 0});
  m.normals.push_back(n);
  m.uvs.push_back({0.5f, 0.5f});
  for (int s = 0; s <= kSegments; ++s) {
    float a = 2 * kPi * static_cast<float>(s) / kSegments;
    m.positions.push_back({std::cos(a) * 0.5f, y, std::sin(a) * 0.5f});
    m.normals.push_back(n);
    m.uvs.push_back({0.5f + std::cos(a) * 0.5f, 0.5f + std::sin(a) * 0.5f});
  }
  for (int s = 0; s < kSegments; ++s) {
    std::uint32_t a = centre + 1 + static_cast<std::uint32_t>(s);
    for (std::uint32_t i : {centre, a, a + 1}) m.indices.push_back(i);
  }
}

MeshData Outward(MeshData m) {
  for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]], c = m.positions[m.indices[i + 2]];
    Vec3 n = m.normals[m.indices[i]] + m.normals[m.indices[i + 1]] + m.normals[m.indices[i + 2]];
    if (glm::dot(glm::cross(b - a, c - a), n) < 0) std::swap(m.indices[i + 1], m.indices[i + 2]);
  }
  return m;
}

// Hemisphere rings from the pole (phi 0) down to the equator, or the other way.
void Dome(MeshData& m, float centreY, bool top, int rings, bool skipEquator) {
  for (int r = 0; r <= rings; ++r) {
    if (skipEquator && r == (top ? rings : 0)) continue;
    float t = static_cast<float>(r) / rings;
    float phi = top ? t * kPi / 2 : kPi / 2 + t * kPi / 2;
    float sr = std::sin(phi), cy = std::cos(phi);
    Ring(m, centreY + 0.5f * cy, 0.5f * sr, sr, cy, 0.5f + (centreY + 0.5f * cy) * 0.5f);
  }
}

MeshData Sphere() {
  MeshData m;
  const int rings = 8;
  for (int r = 0; r <= rings; ++r) {
    float phi = kPi * static_cast<float>(r) / rings;
    Ring(m, 0.5f * std::cos(phi), 0.5f * std::sin(phi), std::sin(phi), std::cos(phi), 1 - static_cast<float>(r) / rings);
  }
  Join(m, 0, rings + 1);
  return Outward(m);
}

MeshData Capsule() {
  MeshData m;
  Dome(m, 0.5f, true, 4, false);
  Dome(m, -0.5f, false, 4, false);
  Join(m, 0, 10);
  return Outward(m);
}

MeshData Cylinder() {
  MeshData m;
  Ring(m, 1, 0.5f, 1, 0, 1);
  Ring(m, -1, 0.5f, 1, 0, 0);
  Join(m, 0, 2);
  Disc(m, 1, true);
  Disc(m, -1, false);
  return Outward(m);
}

}  // namespace

const MeshData* LodMeshes::Coarse(MeshPrimitive primitive) {
  static const MeshData sphere = Sphere(), capsule = Capsule(), cylinder = Cylinder();
  switch (primitive) {
    case MeshPrimitive::Sphere:
      return &sphere;
    case MeshPrimitive::Capsule:
      return &capsule;
    case MeshPrimitive::Cylinder:
      return &cylinder;
    default:
      return nullptr;
  }
}

}  // namespace rw
