/*
 * Uploads mesh data once into an interleaved vertex buffer and an index buffer, then draws batches
 * of instances from them. The constructor also derives the bounding sphere and drops unusable
 * triangles, so indexCount_ can be smaller than the source's count. The per-vertex layout is set
 * once in the vertex array, while Draw sets the per-instance attributes anew for each batch. The
 * instance buffer is borrowed: the destructor leaves it alone, and its records must be filled
 * before Draw.
 */
#include "frontend/window/GlMesh.h"

#include <cstddef>
#include <vector>

#include "platform/Render.h"

namespace rw {
namespace {

struct PackedVertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec2 uv;
};

}  // namespace

GlMesh::GlMesh(const MeshData& data, GLuint instanceBuffer) : instanceBuffer_(instanceBuffer) {
  std::vector<PackedVertex> packed(data.positions.size());
  glm::vec3 lo(0), hi(0);
  for (std::size_t i = 0; i < packed.size(); ++i) {
    packed[i].position = data.positions[i];
    // Missing normals point up and missing uvs are zero, so shorter arrays are not read past their
    // end.
    packed[i].normal = i < data.normals.size() ? data.normals[i] : glm::vec3(0, 1, 0);
    packed[i].uv = i < data.uvs.size() ? data.uvs[i] : glm::vec2(0);
    // The first vertex seeds the box; starting from zero would stretch it to the origin. An empty
    // mesh keeps both corners at zero.
    lo = i ? glm::min(lo, data.positions[i]) : data.positions[i];
    hi = i ? glm::max(hi, data.positions[i]) : data.positions[i];
  }
  center = (lo + hi) * 0.5f;
  // Half the box diagonal: a unit cube gives sqrt(3) / 2, about 0.87.
  radius = glm::length(hi - lo) * 0.5f;
  // Triangles with two corners in one place (the rings at a lathed mesh's poles) draw no
  // pixel but still cost a software rasteriser their set-up.
  std::vector<std::uint32_t> indices;
  indices.reserve(data.indices.size());
  for (std::size_t i = 0; i + 2 < data.indices.size(); i += 3) {
    const std::uint32_t a = data.indices[i], b = data.indices[i + 1], c = data.indices[i + 2];
    // Checked before same() uses the indices to read packed.
    if (a >= packed.size() || b >= packed.size() || c >= packed.size()) continue;
    auto same = [&](std::uint32_t p, std::uint32_t q) {
      glm::vec3 d = packed[p].position - packed[q].position;
      // This is a squared distance, so corners closer than 1e-6 units count as one.
      return glm::dot(d, d) < 1e-12f;  // rounding leaves sin(pi) a little off zero
    };
    if (same(a, b) || same(b, c) || same(a, c)) continue;
    indices.insert(indices.end(), {a, b, c});
  }
  indexCount_ = static_cast<GLsizei>(indices.size());

  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vertices_);
  glBindBuffer(GL_ARRAY_BUFFER, vertices_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(packed.size() * sizeof(PackedVertex)), packed.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(PackedVertex), reinterpret_cast<void*>(offsetof(PackedVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(PackedVertex), reinterpret_cast<void*>(offsetof(PackedVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(PackedVertex), reinterpret_cast<void*>(offsetof(PackedVertex, uv)));
  glGenBuffers(1, &indices_);
  // The vertex array records this binding, so Draw need not bind the indices; it must happen while
  // vao_ is still bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  glBindVertexArray(0);
}

GlMesh::~GlMesh() {
  glDeleteBuffers(1, &indices_);
  glDeleteBuffers(1, &vertices_);
  glDeleteVertexArrays(1, &vao_);
}

void GlMesh::Draw(int first, int count) const {
  glBindVertexArray(vao_);
  // Instance attributes point into the shared buffer at this batch's records; re-pointing is
  // cheaper than a base-instance draw, which GL 3.3 lacks.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // Records are 96 bytes, so first = 10 starts at byte 960.
  auto base = static_cast<std::size_t>(first) * sizeof(MeshInstance);
  // A mat4 attribute takes four vec4 locations, one per column: 3 to 6.
  for (int c = 0; c < 4; ++c) {
    glEnableVertexAttribArray(3 + c);
    glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                          reinterpret_cast<void*>(base + offsetof(MeshInstance, model) + sizeof(glm::vec4) * c));
    glVertexAttribDivisor(3 + c, 1);
  }
  glEnableVertexAttribArray(7);
  glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance), reinterpret_cast<void*>(base + offsetof(MeshInstance, color)));
  glVertexAttribDivisor(7, 1);
  glEnableVertexAttribArray(8);
  glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance), reinterpret_cast<void*>(base + offsetof(MeshInstance, emission)));
  glVertexAttribDivisor(8, 1);
  glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr, count);
  glBindVertexArray(0);
}

}  // namespace rw
