/*
 * Collects 2D primitives into runs of equal state and sends them to OpenGL in one vertex upload
 * with one draw call a run. Begin resets the state, the drawing calls turn shapes into triangles,
 * Add measures them and RunFor picks the run they join, and End flushes. Texture and clip are read
 * when a primitive is added, so changing them later does not affect what is already queued.
 * Nothing reaches the screen before End, and a Begin without it drops what was queued.
 */
#include "frontend/window/Batch2D.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "frontend/window/FrameStats.h"

namespace rw {
namespace {

// Maps pixels to clip space and flips y: on an 800 by 600 screen, (200, 150) becomes (-0.5, 0.5).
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

// Plain colour: the same pixels as sampling a white texel, without the sampling.
constexpr const char* kSolidFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// How far back a primitive may look for a run of its kind: the HUD needs a handful of runs;
// a screen of thousands of overlapping glyphs should not cost a search each.
constexpr std::size_t kMaxRunsBack = 32;
// Caps the box tests for one primitive across all the runs it looks through.
constexpr std::size_t kMaxBoxesChecked = 4096;

// Clamping keeps a channel within its 8 bits, so that an overbright colour cannot spill into its
// neighbour in Pack. 0.5 becomes 128.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

// The vertex attribute reads these as four bytes in memory order, which gives r, g, b, a on a
// little-endian machine. Red at half alpha packs to 0x800000ff.
std::uint32_t Batch2D::Pack(const Color& c) {
  return static_cast<std::uint32_t>(Byte(c.r)) | static_cast<std::uint32_t>(Byte(c.g)) << 8 |
         static_cast<std::uint32_t>(Byte(c.b)) << 16 | static_cast<std::uint32_t>(Byte(c.a)) << 24;
}

Batch2D::Batch2D() {
  shader_.Build("2d", kVertex, kFragment);
  solidShader_.Build("2d solid", kVertex, kSolidFragment);
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(2);
  // GL_TRUE scales the bytes from 0..255 to 0..1 for the shader.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, rgba)));
  glBindVertexArray(0);

  const std::uint32_t white = 0xffffffffu;
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
  // The default minifying filter expects mipmaps, and without them this texture would be
  // incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  upload_.reserve(6 * 1024);
}

Batch2D::~Batch2D() {
  glDeleteTextures(1, &white_);
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

void Batch2D::Begin(int width, int height, FrameStats* stats) {
  // At least 1, because the vertex shader divides by the screen size.
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  stats_ = stats;
  texture_ = white_;
  solidTexel_ = glm::vec2(0.5f);
  clip_.reset();
  usedRuns_ = 0;
}

void Batch2D::End() {
  Flush();
  // A scissor left on would also crop whatever is drawn or cleared next.
  glDisable(GL_SCISSOR_TEST);
}

void Batch2D::SetTexture(GLuint texture) {
  if (!texture || texture == white_) {
    // Plain colour keeps any texture that has a white texel.
    if (solidTexel_) return;
    texture = white_;
  }
  // Binding the same texture again keeps the solid texel it was given by the other overload.
  if (texture == texture_) return;
  texture_ = texture;
  solidTexel_ = texture == white_ ? std::optional<glm::vec2>(glm::vec2(0.5f)) : std::nullopt;
}

void Batch2D::SetTexture(GLuint texture, glm::vec2 solidTexel) {
  texture_ = texture;
  solidTexel_ = solidTexel;
}

void Batch2D::SetClip(std::optional<Rect> clip) {
  clip_ = clip;
}

void Batch2D::Solid(const Rect& r, const Color& c) {
  // Guarantees that solidTexel_ holds a value, which SolidUv reads without checking.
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
  // Tests the packed alpha, so an alpha that rounds to 0, such as 0.001, is dropped as well.
  if ((rgba >> 24) == 0) return;
  // Solid's uv rectangle has no size, so its four corners all equal the solid texel exactly and
  // the quad counts as plain colour even on a font atlas.
  bool solid = texture_ == white_ || (solidTexel_ && uvs[0] == *solidTexel_ && uvs[1] == *solidTexel_ &&
                                      uvs[2] == *solidTexel_ && uvs[3] == *solidTexel_);
  // Two triangles that share the diagonal from corner 0 to corner 2, so the corners must go around
  // the outline in order.
  const Vertex v[6] = {{corners[0], uvs[0], rgba}, {corners[1], uvs[1], rgba}, {corners[2], uvs[2], rgba},
                       {corners[0], uvs[0], rgba}, {corners[2], uvs[2], rgba}, {corners[3], uvs[3], rgba}};
  Add(v, 6, solid);
}

void Batch2D::Triangle(const Vertex& a, const Vertex& b, const Vertex& c) {
  bool solid = texture_ == white_ || (solidTexel_ && a.uv == *solidTexel_ && b.uv == *solidTexel_ && c.uv == *solidTexel_);
  const Vertex v[3] = {a, b, c};
  Add(v, 3, solid);
}

void Batch2D::Add(const Vertex* v, int count, bool solid) {
  Box box{v[0].position.x, v[0].position.y, v[0].position.x, v[0].position.y};
  bool opaque = true;
  for (int i = 0; i < count; ++i) {
    box.x0 = std::min(box.x0, v[i].position.x);
    box.y0 = std::min(box.y0, v[i].position.y);
    box.x1 = std::max(box.x1, v[i].position.x);
    box.y1 = std::max(box.y1, v[i].position.y);
    opaque = opaque && (v[i].rgba >> 24) == 0xffu;
  }
  // Plain colour goes under texture 0 whichever texture is bound, so such shapes from different
  // atlases can share a run. A textured primitive always blends, since the texture's own alpha is
  // not known here.
  Run& run = RunFor(solid ? 0 : texture_, !(solid && opaque), box);
  run.vertices.insert(run.vertices.end(), v, v + count);
  run.boxes.push_back(box);
}

// Say the runs are text, then panels. A new glyph clear of every panel joins the text run; one
// that overlaps a panel must be drawn after it and opens a third run. The reference holds only
// until the next call, which may grow runs_.
Batch2D::Run& Batch2D::RunFor(GLuint texture, bool blend, const Box& box) {
  // The latest run of the same kind, unless something drawn after it lies under the box.
  std::size_t checked = 0;
  // Newest first: with 40 runs in use it looks at indices 39 down to 8.
  for (std::size_t i = usedRuns_; i-- > 0 && usedRuns_ - i <= kMaxRunsBack;) {
    Run& r = runs_[i];
    // Tested before any overlap, because joining a run appends to its end and so still draws over
    // what the run holds.
    if (r.texture == texture && r.blend == blend && r.clip == clip_) return r;
    checked += r.boxes.size();
    // Giving up is harmless to the picture: a new run at the end keeps the order and costs one
    // more draw call.
    if (checked > kMaxBoxesChecked) break;
    if (std::any_of(r.boxes.begin(), r.boxes.end(), [&](const Box& b) { return b.Overlaps(box); })) break;
  }
  if (usedRuns_ == runs_.size()) runs_.emplace_back();
  Run& r = runs_[usedRuns_++];
  r.texture = texture;
  r.blend = blend;
  r.clip = clip_;
  // A reused slot still holds an earlier frame's data; clear keeps its capacity.
  r.vertices.clear();
  r.boxes.clear();
  return r;
}

void Batch2D::Frame(const Rect& r, float t, const Color& c) {
  Solid({r.x, r.y, r.width, t}, c);
  Solid({r.x, r.y + r.height - t, r.width, t}, c);
  // The sides stop short of the top and bottom strips, so a translucent colour is not blended
  // twice at the corners. A height of 50 with thickness 2 leaves sides of 46.
  Solid({r.x, r.y + t, t, r.height - 2 * t}, c);
  Solid({r.x + r.width - t, r.y + t, t, r.height - 2 * t}, c);
}

void Batch2D::Flush() {
  if (usedRuns_ == 0) return;
  upload_.clear();
  // Run after run, so each run is one unbroken range that the draw loop reaches by advancing
  // first.
  for (std::size_t i = 0; i < usedRuns_; ++i) upload_.insert(upload_.end(), runs_[i].vertices.begin(), runs_[i].vertices.end());
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  // Alpha has its own factors so that the target's coverage is kept: 0.5 over an opaque pixel
  // stays 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(upload_.size() * sizeof(Vertex)), upload_.data(), GL_STREAM_DRAW);
  const glm::vec2 screen(width_, height_);
  // Uniforms go to the program in use.
  shader_.Use();
  shader_.Set("uScreen", screen);
  shader_.Set("uTexture", 0);
  solidShader_.Use();
  solidShader_.Set("uScreen", screen);
  const GlShader* bound = &solidShader_;
  GLint first = 0;
  for (std::size_t i = 0; i < usedRuns_; ++i) {
    const Run& run = runs_[i];
    const auto count = static_cast<GLsizei>(run.vertices.size());
    if (run.clip) {
      // Scissor counts rows from the bottom.
      int x = static_cast<int>(std::floor(run.clip->x));
      // With a height of 600, a clip at y 100 that is 50 high starts at row 450.
      int y = static_cast<int>(std::floor(height_ - (run.clip->y + run.clip->height)));
      // OpenGL rejects a negative scissor size; 0 draws nothing.
      int w = std::max(0, static_cast<int>(std::ceil(run.clip->width)));
      int h = std::max(0, static_cast<int>(std::ceil(run.clip->height)));
      glEnable(GL_SCISSOR_TEST);
      glScissor(x, y, w, h);
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    if (run.blend)
      glEnable(GL_BLEND);
    else
      glDisable(GL_BLEND);
    const GlShader* program = run.texture ? &shader_ : &solidShader_;
    if (program != bound) {
      program->Use();
      bound = program;
    }
    if (run.texture) glBindTexture(GL_TEXTURE_2D, run.texture);
    glDrawArrays(GL_TRIANGLES, first, count);
    first += count;
    if (stats_) ++stats_->drawCalls;
  }
  glBindVertexArray(0);
  // Blending ends up on whatever the last run used, but depth testing and face culling stay off,
  // so later 3D drawing must turn on what it needs.
  glEnable(GL_BLEND);
  usedRuns_ = 0;
}

}  // namespace rw
