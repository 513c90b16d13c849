/*
 * Builds the vertex and index data of the basic shapes, once, on the first request, and gives
 * their bounds. Boxes and quads are put together from flat faces, round shapes from a grid turned
 * around the y axis, plus caps for the cylinder. The grid formulas don't watch the winding, so
 * those shapes pass through Outward before they enter the table. The bounds are written by hand
 * and have to follow any change of a shape's size.
 */
#include <array>
#include <cmath>

#include "platform/Render.h"

namespace rw {

namespace {

constexpr float kPi = 3.14159265358979323846f;

void Quad(MeshData& m, Vec3 corner, Vec3 u, Vec3 v, Vec3 normal) {
  auto base = static_cast<std::uint32_t>(m.positions.size());
  const Vec3 p[4] = {corner, corner + u, corner + u + v, corner + v};
  const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) {
    m.positions.push_back(p[i]);
    m.normals.push_back(normal);
    m.uvs.push_back(uv[i]);
  }
  // Outward: (b - a) x (c - a) along the normal.
  const bool outward = glm::dot(glm::cross(u, v), normal) > 0;
  // Both orders cut the quad from corner 0 to corner 2; b only reverses each triangle. QuadMesh
  // needs it, as its u x v points along +z while its normal is -z.
  const std::array<std::uint32_t, 6> a = {0, 1, 2, 0, 2, 3};
  const std::array<std::uint32_t, 6> b = {0, 2, 1, 0, 3, 2};
  for (std::uint32_t i : outward ? a : b) m.indices.push_back(base + i);
}

// Each face brings four vertices of its own, 24 in all, so that edges stay sharp: a shared corner
// could hold only one normal.
MeshData Box() {
  MeshData m;
  const float h = 0.5f;
  Quad(m, {-h, -h, h}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
  Quad(m, {h, -h, -h}, {-1, 0, 0}, {0, 1, 0}, {0, 0, -1});
  Quad(m, {h, -h, h}, {0, 0, -1}, {0, 1, 0}, {1, 0, 0});
  Quad(m, {-h, -h, -h}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0});
  Quad(m, {-h, h, h}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0});
  Quad(m, {-h, -h, -h}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0});
  return m;
}

// A grid of rings x segments around y; point(ring, segment) gives position and normal.
template <class F>
void Lathe(MeshData& m, int rings, int segments, F point) {
  auto base = static_cast<std::uint32_t>(m.positions.size());
  for (int r = 0; r <= rings; ++r) {
    // One column more than segments: the last repeats the first position so that the texture
    // coordinate can reach 1 instead of jumping back to 0 at the seam.
    for (int s = 0; s <= segments; ++s) {
      Vec3 pos, normal;
      point(r, s, pos, normal);
      m.positions.push_back(pos);
      m.normals.push_back(normal);
      m.uvs.push_back({static_cast<float>(s) / segments, 1.0f - static_cast<float>(r) / rings});
    }
  }
  const auto row = static_cast<std::uint32_t>(segments + 1);
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      // With 24 segments a row holds 25 points, so the first cell has a 0, b 1, c 25, d 26.
      std::uint32_t a = base + static_cast<std::uint32_t>(r) * row + static_cast<std::uint32_t>(s);
      std::uint32_t b = a + 1, c = a + row, d = c + 1;
      for (std::uint32_t i : {a, c, b, b, c, d}) m.indices.push_back(i);
    }
  }
}

Vec3 Around(int s, int segments) {
  float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
  return {std::cos(a), 0, std::sin(a)};
}

MeshData Sphere() {
  MeshData m;
  const int rings = 16, segments = 24;
  Lathe(m, rings, segments, [&](int r, int s, Vec3& p, Vec3& n) {
    float phi = kPi * static_cast<float>(r) / rings;
    Vec3 a = Around(s, segments);
    n = {a.x * std::sin(phi), std::cos(phi), a.z * std::sin(phi)};
    p = n * 0.5f;
  });
  return m;
}

void Cap(MeshData& m, float y, bool up, int segments, float radius) {
  auto center = static_cast<std::uint32_t>(m.positions.size());
  Vec3 n = {0, up ? 1.0f : -1.0f, 0};
  m.positions.push_back({0, y, 0});
  m.normals.push_back(n);
  m.uvs.push_back({0.5f, 0.5f});
  for (int s = 0; s <= segments; ++s) {
    Vec3 a = Around(s, segments);
    m.positions.push_back({a.x * radius, y, a.z * radius});
    m.normals.push_back(n);
    m.uvs.push_back({0.5f + a.x * 0.5f, 0.5f + a.z * 0.5f});
  }
  for (int s = 0; s < segments; ++s) {
    std::uint32_t a = center + 1 + static_cast<std::uint32_t>(s), b = a + 1;
    // Seen from outside, the bottom's rim runs the other way round, so the order flips with up.
    if (up)
      for (std::uint32_t i : {center, b, a}) m.indices.push_back(i);
    else
      for (std::uint32_t i : {center, a, b}) m.indices.push_back(i);
  }
}

MeshData Cylinder() {
  MeshData m;
  const int segments = 24;
  Lathe(m, 1, segments, [&](int r, int s, Vec3& p, Vec3& n) {
    n = Around(s, segments);
    p = {n.x * 0.5f, r == 0 ? 1.0f : -1.0f, n.z * 0.5f};
  });
  // The caps repeat the rim's positions because their normals point along y, not sideways.
  Cap(m, 1, true, segments, 0.5f);
  Cap(m, -1, false, segments, 0.5f);
  return m;
}

MeshData Capsule() {
  MeshData m;
  const int half = 8, segments = 24;
  // The top hemisphere, the side, the bottom hemisphere, as one lathe of 2 * half + 1 rings.
  Lathe(m, 2 * half + 1, segments, [&](int r, int s, Vec3& p, Vec3& n) {
    Vec3 a = Around(s, segments);
    float phi;
    float centerY;
    // Rings 8 and 9 both have phi at 90 degrees, at y 0.5 and -0.5; the strip between them is the
    // straight side.
    if (r <= half) {
      phi = 0.5f * kPi * static_cast<float>(r) / half;
      centerY = 0.5f;
    } else {
      phi = 0.5f * kPi + 0.5f * kPi * static_cast<float>(r - half - 1) / half;
      centerY = -0.5f;
    }
    n = {a.x * std::sin(phi), std::cos(phi), a.z * std::sin(phi)};
    p = n * 0.5f + Vec3{0, centerY, 0};
  });
  return m;
}

MeshData Plane() {
  MeshData m;
  const int cells = 10;
  for (int z = 0; z <= cells; ++z) {
    for (int x = 0; x <= cells; ++x) {
      // x and z count down from 5 to -5, so texture corner (0, 0) lies at (5, 0, 5).
      m.positions.push_back({5.0f - static_cast<float>(x), 0, 5.0f - static_cast<float>(z)});
      m.normals.push_back({0, 1, 0});
      m.uvs.push_back({static_cast<float>(x) / cells, static_cast<float>(z) / cells});
    }
  }
  const auto row = static_cast<std::uint32_t>(cells + 1);
  for (int z = 0; z < cells; ++z) {
    for (int x = 0; x < cells; ++x) {
      std::uint32_t a = static_cast<std::uint32_t>(z) * row + static_cast<std::uint32_t>(x);
      std::uint32_t b = a + 1, c = a + row, d = c + 1;
      for (std::uint32_t i : {a, c, b, b, c, d}) m.indices.push_back(i);
    }
  }
  return m;
}

MeshData QuadMesh() {
  MeshData m;
  Quad(m, {-0.5f, -0.5f, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1});
  return m;
}

// Grids are laid out by formula; turn every triangle to face along its normals as documented.
MeshData Outward(MeshData m) {
  for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]], c = m.positions[m.indices[i + 2]];
    Vec3 n = m.normals[m.indices[i]] + m.normals[m.indices[i + 1]] + m.normals[m.indices[i + 2]];
    // Swapping two corners turns the triangle over. One with no area, as at the top of the sphere,
    // gives 0 and stays as it is.
    if (glm::dot(glm::cross(b - a, c - a), n) < 0) std::swap(m.indices[i + 1], m.indices[i + 2]);
  }
  return m;
}

}  // namespace

const MeshData& PrimitiveMesh(MeshPrimitive primitive) {
  // Indexed by the enum's number, so the order here has to match the enum; a number beyond the
  // table gets the empty mesh.
  static const std::array<MeshData, 7> meshes = {
      MeshData{}, Box(), Outward(Sphere()), Outward(Capsule()), Outward(Cylinder()), Outward(Plane()), QuadMesh(),
  };
  auto i = static_cast<std::size_t>(primitive);
  return i < meshes.size() ? meshes[i] : meshes[0];
}

Bounds PrimitiveBounds(MeshPrimitive primitive) {
  switch (primitive) {
    case MeshPrimitive::None: return {};
    case MeshPrimitive::Box: return {{0, 0, 0}, {0.5f, 0.5f, 0.5f}};
    case MeshPrimitive::Sphere: return {{0, 0, 0}, {0.5f, 0.5f, 0.5f}};
    case MeshPrimitive::Capsule:
    // Half-height 1: the cylinder's ends lie at 1 and -1, and the capsule's top at 0.5 + 0.5.
    case MeshPrimitive::Cylinder: return {{0, 0, 0}, {0.5f, 1, 0.5f}};
    case MeshPrimitive::Plane: return {{0, 0, 0}, {5, 0, 5}};
    case MeshPrimitive::Quad: return {{0, 0, 0}, {0.5f, 0.5f, 0}};
  }
  return {};
}

}  // namespace rw
