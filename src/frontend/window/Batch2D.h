#pragma once
// Batches textured, tinted 2D triangles in pixel space (origin top left, y down) and draws
// them in as few calls as the texture and clip changes allow. Painter's order is kept.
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
  void Flush();
  GlShader shader_;
  GLuint vao_ = 0, vbo_ = 0, white_ = 0;
  GLuint texture_ = 0;
  std::optional<glm::vec2> solidTexel_;  // of the bound texture
  std::optional<Rect> clip_;
  std::vector<Vertex> vertices_;
  int width_ = 0, height_ = 0;
  FrameStats* stats_ = nullptr;
};

}  // namespace rw
