/*
 * Translates an engine frame into the scene renderer's terms. Draw gathers the meshes once into
 * all_, then for each camera works out a pixel rectangle, fog and the nearest lights, and passes
 * the renderer a fresh copy of the items. GL meshes are built on first use and kept for the
 * adapter's lifetime, so the pointers in the draw items stay valid from frame to frame.
 */
#include "frontend/window/RenderDataAdapter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/RenderFrame.h"
#include "platform/Sky.h"
#include "frontend/window/FrameStats.h"
#include "frontend/window/LodMeshes.h"
#include "frontend/window/TextureCache.h"

namespace rw {
namespace {

glm::vec3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

SceneView::Clear ClearOf(CameraClear c) {
  switch (c) {
    case CameraClear::Skybox:
      return SceneView::Clear::Sky;
    case CameraClear::SolidColor:
      return SceneView::Clear::Color;
    case CameraClear::Depth:
      return SceneView::Clear::Depth;
    case CameraClear::Nothing:
      break;
  }
  return SceneView::Clear::Nothing;
}

}  // namespace

RenderDataAdapter::RenderDataAdapter(SceneRenderer& renderer, TextureCache& textures)
    : renderer_(renderer), textures_(textures) {}

RenderDataAdapter::~RenderDataAdapter() = default;

// Clamping keeps an out-of-range primitive inside the array. Each mesh is tied to the renderer's
// instance buffer, from which its per-object data is read.
const GlMesh& RenderDataAdapter::Mesh(int primitive) {
  auto i = static_cast<std::size_t>(std::clamp(primitive, 0, static_cast<int>(meshes_.size()) - 1));
  if (!meshes_[i]) meshes_[i] = std::make_unique<GlMesh>(PrimitiveMesh(static_cast<MeshPrimitive>(i)), renderer_.InstanceBuffer());
  return *meshes_[i];
}

const GlMesh* RenderDataAdapter::Coarse(int primitive, int level) {
  auto i = static_cast<std::size_t>(std::clamp(primitive, 0, static_cast<int>(meshes_.size()) - 1));
  auto& slot = lods_[static_cast<std::size_t>(std::clamp(level, 1, LodMeshes::kLevels) - 1)][i];
  if (!slot) {
    const MeshData* data = LodMeshes::Coarse(static_cast<MeshPrimitive>(i), level);
    // Primitives without coarser versions leave the slot empty and yield null, which the renderer
    // takes as having no such level.
    if (!data) return nullptr;
    slot = std::make_unique<GlMesh>(*data, renderer_.InstanceBuffer());
  }
  return slot.get();
}

void RenderDataAdapter::CollectItems(const RenderFrame& frame) {
  all_.clear();
  for (const RenderFrame::MeshItem& m : frame.meshes) {
    if (m.mesh == MeshPrimitive::None) continue;
    DrawItem d;
    d.mesh = &Mesh(static_cast<int>(m.mesh));
    d.middle = Coarse(static_cast<int>(m.mesh), 1);
    d.coarse = Coarse(static_cast<int>(m.mesh), 2);
    d.tiny = Coarse(static_cast<int>(m.mesh), 3);
    d.instance.model = m.model;
    d.instance.color = {m.color.r, m.color.g, m.color.b, m.color.a};
    bool unlit = false;
    const Material* mat = m.material.Get();
    // An object without a material is drawn as lit, with no emission.
    std::string shader = mat ? mat->shader : "Standard";
    if (mat) d.instance.emission = glm::vec4(Rgb(mat->emissionColor), 0);
    unlit = Contains(shader, "Unlit") || Contains(shader, "Sprite") || Contains(shader, "UI/");
    const TextureCache::Entry* t = textures_.Get(m.mainTexture);
    if (t && t->solid) {
      // One colour needs no texture, and without one more meshes share a draw.
      d.instance.color *= glm::vec4(t->solid->r, t->solid->g, t->solid->b, t->solid->a);
      d.transparent = t->solid->a < 0.999f;
    } else if (t) {
      d.texture = t->id;
      // Translucent texels alone do not blend: a Standard material with such a texture stays in
      // the opaque pass.
      d.transparent = t->translucent && (Contains(shader, "Transparent") || Contains(shader, "Fade") || unlit);
    }
    // A material that fades is drawn in the alpha pass whatever its shader is called.
    if (d.instance.color.w < 0.999f) d.transparent = true;
    // The w of the emission is the shader's unlit flag, not an alpha. It is set last because the
    // emission colour above is stored with w = 0.
    d.instance.emission.w = unlit ? 1.0f : 0.0f;
    all_.push_back(d);
  }
}

void RenderDataAdapter::CollectLights(const RenderFrame& frame, const glm::vec3& eye, SceneLighting& out) {
  out = SceneLighting{};
  bool sun = false;
  struct Near {
    float d2;
    SceneLighting::Point p;
  };
  std::vector<Near> points;
  for (const RenderFrame::LightItem& l : frame.lights) {
    // Skipped before the type is looked at, so a directional light turned down to 0 does not take
    // the sun's place.
    if (l.intensity <= 0) continue;
    glm::vec3 color = Rgb(l.color) * l.intensity;
    if (l.type == LightType::Directional) {
      if (sun) continue;  // the first directional light is the sun
      sun = true;
      out.sunDirection = l.direction;
      out.sunColor = color;
    } else {
      // The squared distance is enough for ordering and saves a square root.
      points.push_back({glm::dot(l.position - eye, l.position - eye), {l.position, color, l.range}});
    }
  }
  // Without any light a scene still reads: a soft light from above, behind the viewer.
  if (!sun && points.empty()) {
    out.sunDirection = {0.2f, -1.0f, 0.5f};
    out.sunColor = glm::vec3(0.6f);
  }
  // Nearest to this camera first, so when there are more point lights than slots the farthest are
  // dropped, whatever their brightness or range.
  std::sort(points.begin(), points.end(), [](const Near& a, const Near& b) { return a.d2 < b.d2; });
  out.pointCount = static_cast<int>(std::min<std::size_t>(points.size(), out.points.size()));
  for (int i = 0; i < out.pointCount; ++i) out.points[static_cast<std::size_t>(i)] = points[static_cast<std::size_t>(i)].p;
}

bool RenderDataAdapter::LastMainView(SceneView& out) const {
  if (!hasMainView_) return false;
  out = mainView_;
  return true;
}

void RenderDataAdapter::Draw(const RenderFrame& frame, int width, int height, FrameStats& stats) {
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  // glClear obeys the scissor box and the depth mask, so both are reset before it; otherwise state
  // left by earlier drawing could keep part of the old picture or depth.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Cleared before the early return, so a frame without cameras does not leave the previous
  // frame's view on offer.
  hasMainView_ = false;
  if (frame.cameras.empty()) return;

  CollectItems(frame);
  const SkyColors& colors = RenderSky::Current();
  SceneSky sky;
  sky.top = Rgb(colors.top);
  sky.horizon = Rgb(colors.horizon);
  sky.bottom = Rgb(colors.bottom);
  // The frame's pixels are the screen the engine saw; a resize since then stretches.
  float sx = frame.width > 0 ? static_cast<float>(width) / frame.width : 1.0f;
  // A 720 high frame drawn into 1080 pixels gives 1.5, and a viewport starting at 360 then starts
  // at 540.
  float sy = frame.height > 0 ? static_cast<float>(height) / frame.height : 1.0f;
  for (const RenderFrame::View& cam : frame.cameras) {
    SceneView v;
    v.view = cam.view;
    v.projection = cam.projection;
    v.eye = cam.position;
    // Viewports are in touch space, whose origin is GL's: the bottom left.
    int x0 = std::clamp(static_cast<int>(std::lround(cam.viewport.x * sx)), 0, width);
    int y0 = std::clamp(static_cast<int>(std::lround(cam.viewport.y * sy)), 0, height);
    // The far edge is rounded as a position, not as a width, so that neighbouring viewports share
    // it: two halves of an unscaled 1281 pixel width meet at 641, with neither gap nor overlap.
    int x1 = std::clamp(static_cast<int>(std::lround((cam.viewport.x + cam.viewport.width) * sx)), 0, width);
    int y1 = std::clamp(static_cast<int>(std::lround((cam.viewport.y + cam.viewport.height) * sy)), 0, height);
    // Empty or wholly outside the target; such a camera cannot become the main view either.
    if (x1 <= x0 || y1 <= y0) continue;
    v.x = x0;
    v.y = y0;
    v.width = x1 - x0;
    v.height = y1 - y0;
    v.clear = ClearOf(cam.clear);
    v.background = {cam.background.r, cam.background.g, cam.background.b, cam.background.a};
    SceneFog fog;
    const glm::mat4& p = cam.projection;
    // This element is 0 in a perspective matrix and 1 in an orthographic one.
    bool perspective = p[3][3] == 0.0f;
    if (perspective && v.clear != SceneView::Clear::Depth && v.clear != SceneView::Clear::Nothing) {
      // Solves GL's projection terms for the far plane. Near 1 and far 3 give p[2][2] = -2 and
      // p[3][2] = -3, so -3 / -1 = 3. An infinite far plane makes the divisor 0, and the check
      // below then turns fog off.
      float farPlane = p[3][2] / (p[2][2] + 1.0f);
      fog.enabled = std::isfinite(farPlane) && farPlane > 0;
      fog.end = farPlane;
      // A far plane at 100 starts the fog at 25, one at 1000 starts it at 60.
      fog.start = std::min(60.0f, farPlane * 0.25f);
      fog.color = v.clear == SceneView::Clear::Sky ? sky.horizon : glm::vec3(v.background);
    }
    SceneLighting lighting;
    CollectLights(frame, v.eye, lighting);
    // The renderer reorders its list and swaps in coarser meshes for this camera's distances, so
    // each camera starts from an untouched copy.
    scratch_ = all_;
    renderer_.Draw(v, lighting, fog, sky, scratch_, stats);
    // The first drawn view stands in until a main camera comes; if several are marked main, the
    // last one drawn is kept.
    if (cam.main || !hasMainView_) {
      mainView_ = v;
      hasMainView_ = true;
    }
  }
}

}  // namespace rw
