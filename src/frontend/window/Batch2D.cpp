#include "frontend/window/Batch2D.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "frontend/window/FrameStats.h"

namespace rw {
namespace {

constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

constexpr const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

std::uint32_t Batch2D::Pack(const Color& c) {
  return static_cast<std::uint32_t>(Byte(c.r)) | static_cast<std::uint32_t>(Byte(c.g)) << 8 |
         static_cast<std::uint32_t>(Byte(c.b)) << 16 | static_cast<std::uint32_t>(Byte(c.a)) << 24;
}

Batch2D::Batch2D() {
  shader_.Build("2d", kVertex, kFragment);
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, rgba)));
  glBindVertexArray(0);

  const std::uint32_t white = 0xffffffffu;
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  vertices_.reserve(6 * 1024);
}

Batch2D::~Batch2D() {
  glDeleteTextures(1, &white_);
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

void Batch2D::Begin(int width, int height, FrameStats* stats) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  stats_ = stats;
  texture_ = white_;
  solidTexel_ = glm::vec2(0.5f);
  clip_.reset();
  vertices_.clear();
}

void Batch2D::End() {
  Flush();
  glDisable(GL_SCISSOR_TEST);
}

void Batch2D::SetTexture(GLuint texture) {
  if (!texture || texture == white_) {
    // Plain colour keeps any texture that has a white texel.
    if (solidTexel_) return;
    texture = white_;
  }
  if (texture == texture_) return;
  Flush();
  texture_ = texture;
  solidTexel_ = texture == white_ ? std::optional<glm::vec2>(glm::vec2(0.5f)) : std::nullopt;
}

void Batch2D::SetTexture(GLuint texture, glm::vec2 solidTexel) {
  if (texture != texture_) {
    Flush();
    texture_ = texture;
  }
  solidTexel_ = solidTexel;
}

void Batch2D::SetClip(std::optional<Rect> clip) {
  if (clip == clip_) return;
  Flush();
  clip_ = clip;
}

void Batch2D::Solid(const Rect& r, const Color& c) {
  SetTexture(0);
  Quad(r, SolidUv(), c);
}

void Batch2D::Quad(const Rect& r, const Rect& uv, const Color& c) {
  const glm::vec2 p[4] = {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
  const glm::vec2 t[4] = {{uv.x, uv.y}, {uv.x + uv.width, uv.y}, {uv.x + uv.width, uv.y + uv.height}, {uv.x, uv.y + uv.height}};
  Quad(p, t, c);
}

void Batch2D::Quad(const glm::vec2 corners[4], const glm::vec2 uvs[4], const Color& c) {
  std::uint32_t rgba = Pack(c);
  if ((rgba >> 24) == 0) return;
  Vertex v[4];
  for (int i = 0; i < 4; ++i) v[i] = {corners[i], uvs[i], rgba};
  vertices_.insert(vertices_.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
}

void Batch2D::Triangle(const Vertex& a, const Vertex& b, const Vertex& c) { vertices_.insert(vertices_.end(), {a, b, c}); }

void Batch2D::Frame(const Rect& r, float t, const Color& c) {
  Solid({r.x, r.y, r.width, t}, c);
  Solid({r.x, r.y + r.height - t, r.width, t}, c);
  Solid({r.x, r.y + t, t, r.height - 2 * t}, c);
  Solid({r.x + r.width - t, r.y + t, t, r.height - 2 * t}, c);
}

void Batch2D::Flush() {
  if (vertices_.empty()) return;
  if (clip_) {
    // Scissor counts rows from the bottom.
    int x = static_cast<int>(std::floor(clip_->x));
    int y = static_cast<int>(std::floor(height_ - (clip_->y + clip_->height)));
    int w = std::max(0, static_cast<int>(std::ceil(clip_->width)));
    int h = std::max(0, static_cast<int>(std::ceil(clip_->height)));
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  shader_.Use();
  shader_.Set("uScreen", glm::vec2(width_, height_));
  shader_.Set("uTexture", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  glBindVertexArray(0);
  if (stats_) ++stats_->drawCalls;
  vertices_.clear();
}

}  // namespace rw
