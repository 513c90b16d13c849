/*
 * Builds vertex and index lists for the primitives from four generators; sphere and capsule share
 * one, plane and quad another. Each generator reads the vertex count before adding its own and
 * offsets its indices by it, so a shape can be appended to lists that already hold others. One
 * winding holds throughout: for a triangle a, b, c the product (b − a) × (c − a) points out of the
 * solid, or to the facing side of a flat grid.
 */
#include "engine/physics/PrimitiveMesh.h"

#include <cmath>

namespace rw {

namespace {

constexpr int kSegments = 16;  // around
constexpr int kRings = 8;      // pole to pole

// Corners come in order round the edge; the cut runs from a to c, so both triangles keep the same
// winding.
void Quad(std::vector<int>& tris, int a, int b, int c, int d) {
  tris.insert(tris.end(), {a, b, c, a, c, d});
}

void Cube(std::vector<Vec3>& v, std::vector<int>& t) {
  int base = static_cast<int>(v.size());
  // Bits 0, 1 and 2 of i pick the signs of x, y and z, so i = 5 is (0.5, −0.5, 0.5); the face
  // table depends on this numbering.
  for (int i = 0; i < 8; ++i) v.push_back({(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
  const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  for (auto& f : faces) Quad(t, base + f[0], base + f[1], base + f[2], base + f[3]);
}

// A sphere split at its equator, the halves pushed apart by `stretch` (a capsule when > 0).
void Capsule(std::vector<Vec3>& v, std::vector<int>& t, float radius, float stretch) {
  int base = static_cast<int>(v.size());
  const bool split = stretch > 0;
  const int rows = kRings + (split ? 2 : 1);
  for (int k = 0; k < rows; ++k) {
    bool upper = k <= kRings / 2;
    // A capsule has the equator twice: k = 4 and k = 5 both give r = 4, at y = 0.5 and −0.5 for a
    // stretch of 0.5, and the quads between them form the straight wall.
    int r = split && !upper ? k - 1 : k;
    float phi = math::kPi * static_cast<float>(r) / kRings;
    float y = std::cos(phi) * radius + (upper ? stretch : -stretch);
    float ring = std::sin(phi) * radius;
    for (int s = 0; s < kSegments; ++s) {
      float theta = 2 * math::kPi * static_cast<float>(s) / kSegments;
      v.push_back({std::cos(theta) * ring, y, std::sin(theta) * ring});
    }
  }
  for (int r = 0; r + 1 < rows; ++r)
    for (int s = 0; s < kSegments; ++s) {
      // The modulo closes the ring, segment 15 joining segment 0. Pole rows shrink to a point, so
      // one triangle of each quad there has practically no area.
      int a = base + r * kSegments + s, b = base + r * kSegments + (s + 1) % kSegments;
      Quad(t, a, b, b + kSegments, a + kSegments);
    }
}

void Cylinder(std::vector<Vec3>& v, std::vector<int>& t) {
  int base = static_cast<int>(v.size());
  for (int s = 0; s < kSegments; ++s) {
    float theta = 2 * math::kPi * static_cast<float>(s) / kSegments;
    v.push_back({std::cos(theta) * 0.5f, 1, std::sin(theta) * 0.5f});
    v.push_back({std::cos(theta) * 0.5f, -1, std::sin(theta) * 0.5f});
  }
  int top = static_cast<int>(v.size());
  v.push_back({0, 1, 0});
  v.push_back({0, -1, 0});
  for (int s = 0; s < kSegments; ++s) {
    // Rim vertices alternate top and bottom, hence the step of 2 and the + 1 for the one below.
    int a = base + 2 * s, b = base + 2 * ((s + 1) % kSegments);
    Quad(t, a, b, b + 1, a + 1);
    t.insert(t.end(), {top, b, a, top + 1, a + 1, b + 1});
  }
}

void Grid(std::vector<Vec3>& v, std::vector<int>& t, float half, int cells, bool vertical) {
  int base = static_cast<int>(v.size());
  for (int j = 0; j <= cells; ++j)
    for (int i = 0; i <= cells; ++i) {
      float a = -half + 2 * half * static_cast<float>(i) / cells;
      float b = -half + 2 * half * static_cast<float>(j) / cells;
      v.push_back(vertical ? Vec3(a, b, 0) : Vec3(a, 0, b));
    }
  for (int j = 0; j < cells; ++j)
    for (int i = 0; i < cells; ++i) {
      int a = base + j * (cells + 1) + i;
      Quad(t, a, a + cells + 1, a + cells + 2, a + 1);
    }
}

}  // namespace

// Keep these names in step with the branches of Build, which does not call this check.
bool PrimitiveMesh::IsKnown(std::string_view name) {
  return name == "Cube" || name == "Sphere" || name == "Capsule" || name == "Cylinder" || name == "Plane" ||
         name == "Quad";
}

bool PrimitiveMesh::Build(std::string_view name, std::vector<Vec3>& verts, std::vector<int>& tris) {
  if (name == "Cube")
    Cube(verts, tris);
  else if (name == "Sphere")
    Capsule(verts, tris, 0.5f, 0);
  else if (name == "Capsule")
    Capsule(verts, tris, 0.5f, 0.5f);
  else if (name == "Cylinder")
    Cylinder(verts, tris);
  else if (name == "Plane")
    Grid(verts, tris, 5, 10, false);
  else if (name == "Quad")
    Grid(verts, tris, 0.5f, 1, true);
  else
    return false;
  return true;
}

}  // namespace rw
