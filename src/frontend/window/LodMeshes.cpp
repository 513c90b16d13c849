#include "frontend/window/LodMeshes.h"

#include <array>
#include <cmath>
#include <utility>

namespace rw {
namespace {

constexpr float kPi = 3.14159265358979323846f;

// A ring at height y with the given radius; normals from (nr, ny) turned around y.
void Ring(MeshData& m, int segments, float y, float radius, float nr, float ny, float v) {
  for (int s = 0; s <= segments; ++s) {
    float a = 2 * kPi * static_cast<float>(s) / segments;
    Vec3 around{std::cos(a), 0, std::sin(a)};
    m.positions.push_back({around.x * radius, y, around.z * radius});
    m.normals.push_back(glm::normalize(Vec3{around.x * nr, ny, around.z * nr}));
    m.uvs.push_back({static_cast<float>(s) / segments, v});
  }
}

// Joins consecutive rings added since first; triangles face along their normals.
void Join(MeshData& m, int segments, std::uint32_t first, int rings) {
  const auto row = static_cast<std::uint32_t>(segments + 1);
  for (int r = 0; r + 1 < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      std::uint32_t a = first + static_cast<std::uint32_t>(r) * row + static_cast<std::uint32_t>(s);
      std::uint32_t b = a + 1, c = a + row, d = c + 1;
      for (std::uint32_t i : {a, c, b, b, c, d}) m.indices.push_back(i);
    }
}

void Disc(MeshData& m, int segments, float y, bool up) {
  auto centre = static_cast<std::uint32_t>(m.positions.size());
  Vec3 n{0, up ? 1.0f : -1.0f, 0};
  m.positions.push_back({0, y, 0});
  m.normals.push_back(n);
  m.uvs.push_back({0.5f, 0.5f});
  for (int s = 0; s <= segments; ++s) {
    float a = 2 * kPi * static_cast<float>(s) / segments;
    m.positions.push_back({std::cos(a) * 0.5f, y, std::sin(a) * 0.5f});
    m.normals.push_back(n);
    m.uvs.push_back({0.5f + std::cos(a) * 0.5f, 0.5f + std::sin(a) * 0.5f});
  }
  for (int s = 0; s < segments; ++s) {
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
void Dome(MeshData& m, int segments, float centreY, bool top, int rings) {
  for (int r = 0; r <= rings; ++r) {
    float t = static_cast<float>(r) / rings;
    float phi = top ? t * kPi / 2 : kPi / 2 + t * kPi / 2;
    float sr = std::sin(phi), cy = std::cos(phi);
    Ring(m, segments, centreY + 0.5f * cy, 0.5f * sr, sr, cy, 0.5f + (centreY + 0.5f * cy) * 0.5f);
  }
}

MeshData Sphere(int segments, int rings) {
  MeshData m;
  for (int r = 0; r <= rings; ++r) {
    float phi = kPi * static_cast<float>(r) / rings;
    Ring(m, segments, 0.5f * std::cos(phi), 0.5f * std::sin(phi), std::sin(phi), std::cos(phi), 1 - static_cast<float>(r) / rings);
  }
  Join(m, segments, 0, rings + 1);
  return Outward(m);
}

MeshData Capsule(int segments, int domeRings) {
  MeshData m;
  Dome(m, segments, 0.5f, true, domeRings);
  Dome(m, segments, -0.5f, false, domeRings);
  Join(m, segments, 0, 2 * (domeRings + 1));
  return Outward(m);
}

MeshData Cylinder(int segments) {
  MeshData m;
  Ring(m, segments, 1, 0.5f, 1, 0, 1);
  Ring(m, segments, -1, 0.5f, 1, 0, 0);
  Join(m, segments, 0, 2);
  Disc(m, segments, 1, true);
  Disc(m, segments, -1, false);
  return Outward(m);
}

}  // namespace

const MeshData* LodMeshes::Coarse(MeshPrimitive primitive, int level) {
  // Below the middle level, half as many rings as segments: the outline strays as far between
  // rings as between segments. The middle level keeps more rings, for the light across
  // flattened spheres (snow on a crown) seen close.
  static const MeshData middle[3] = {Sphere(16, 10), Capsule(16, 5), Cylinder(16)};
  static const MeshData coarse[3] = {Sphere(12, 6), Capsule(12, 3), Cylinder(12)};
  static const MeshData tiny[3] = {Sphere(8, 4), Capsule(8, 2), Cylinder(8)};
  if (level < 1 || level > kLevels) return nullptr;
  const MeshData* set = level == 1 ? middle : level == 2 ? coarse : tiny;
  switch (primitive) {
    case MeshPrimitive::Sphere:
      return &set[0];
    case MeshPrimitive::Capsule:
      return &set[1];
    case MeshPrimitive::Cylinder:
      return &set[2];
    default:
      return nullptr;
  }
}

}  // namespace rw
