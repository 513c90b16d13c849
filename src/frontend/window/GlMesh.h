#pragma once
// A mesh in GPU buffers, laid out for instanced drawing: per-vertex position, normal and uv
// at locations 0-2, and per-instance model matrix, colour and emission at 3-8 read from the
// instance buffer bound by Draw.
#include <epoxy/gl.h>

#include <glm/glm.hpp>

namespace rw {

struct MeshData;

struct MeshInstance {
  glm::mat4 model;
  glm::vec4 color;
  glm::vec4 emission;  // rgb added after lighting; w = 1 draws unlit
};

class GlMesh {
 public:
  // Needs a current GL context.
  GlMesh(const MeshData& data, GLuint instanceBuffer);
  ~GlMesh();
  GlMesh(const GlMesh&) = delete;
  GlMesh& operator=(const GlMesh&) = delete;

  // Draws count instances whose records start at instance index first of the bound buffer.
  void Draw(int first, int count) const;
  GLsizei IndexCount() const { return indexCount_; }
  glm::vec3 center{0};
  float radius = 0;  // bounding sphere in mesh space

 private:
  GLuint vao_ = 0, vertices_ = 0, indices_ = 0, instanceBuffer_ = 0;
  GLsizei indexCount_ = 0;
};

}  // namespace rw
