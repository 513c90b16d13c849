#pragma once
// Batches textured, tinted 2D triangles in pixel space (origin top left, y down) and draws
// them at End in as few calls as the texture and clip changes allow. Painter's order is kept
// where primitives overlap; one that overlaps nothing drawn since joins an earlier run of its
// kind. Plain colour is drawn without sampling, and without blending where it is opaque.
#include <epoxy/gl.h>

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "frontend/window/GlShader.h"
#include "platform/Math.h"

namespace rw {

struct FrameStats;

class Batch2D {
 public:
  struct Vertex {
    glm::vec2 position;
    glm::vec2 uv;
    std::uint32_t rgba;  // packed, r in the low byte
  };

  // Needs a current GL context.
  Batch2D();
  ~Batch2D();
  Batch2D(const Batch2D&) = delete;
  Batch2D& operator=(const Batch2D&) = delete;

  void Begin(int width, int height, FrameStats* stats);
  void End();

  GLuint WhiteTexture() const { return white_; }
  // A texture of 0 means plain colour.
  void SetTexture(GLuint texture);
  // Plain colour drawn while this texture is bound samples it here instead of switching to
  // the white texture (for font atlases, which keep a white patch).
  void SetTexture(GLuint texture, glm::vec2 solidTexel);
  // Pixels outside the rectangle are not drawn; nullopt draws everywhere. Clips do not stack.
  void SetClip(std::optional<Rect> clip);
  std::optional<Rect> Clip() const { return clip_; }

  // Plain colour, on whatever texture is bound when it has a white texel.
  void Solid(const Rect& r, const Color& c);
  // After SetTexture(0): the uv rectangle that reads plain white from the bound texture.
  Rect SolidUv() const { return {solidTexel_->x, solidTexel_->y, 0, 0}; }
  // uv as x, y, width, height in texture space (v down like the image rows).
  void Quad(const Rect& r, const Rect& uv, const Color& c);
  void Quad(const glm::vec2 corners[4], const glm::vec2 uvs[4], const Color& c);
  void Triangle(const Vertex& a, const Vertex& b, const Vertex& c);
  // A rectangle outline of the given thickness, inside r.
  void Frame(const Rect& r, float thickness, const Color& c);

  static std::uint32_t Pack(const Color& c);

 private:
  struct Box {
    float x0, y0, x1, y1;
    bool Overlaps(const Box& b) const { return x0 < b.x1 && b.x0 < x1 && y0 < b.y1 && b.y0 < y1; }
  };
  // Draws that share a program, texture, blending and clip. texture 0: plain colour.
  struct Run {
    GLuint texture = 0;
    bool blend = true;
    std::optional<Rect> clip;
    std::vector<Vertex> vertices;
    std::vector<Box> boxes;  // one a primitive
  };
  void Add(const Vertex* v, int count, bool solid);
  Run& RunFor(GLuint texture, bool blend, const Box& box);
  void Flush();
  GlShader shader_, solidShader_;
  GLuint vao_ = 0, vbo_ = 0, white_ = 0;
  GLuint texture_ = 0;
  std::optional<glm::vec2> solidTexel_;  // of the bound texture
  std::optional<Rect> clip_;
  std::vector<Run> runs_;  // kept between frames for their storage
  std::size_t usedRuns_ = 0;
  std::vector<Vertex> upload_;
  int width_ = 0, height_ = 0;
  FrameStats* stats_ = nullptr;
};

}  // namespace rw
