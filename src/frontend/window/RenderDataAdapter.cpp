#include "frontend/window/RenderDataAdapter.h"

#include <algorithm>
#include <string>

#include "frontend/window/FrameStats.h"
#include "frontend/window/TextureCache.h"
#include "platform/Objects.h"

namespace rw {
namespace {

glm::vec3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

}  // namespace

RenderDataAdapter::RenderDataAdapter(SceneRenderer& renderer, TextureCache& textures)
    : renderer_(renderer), textures_(textures) {}

RenderDataAdapter::~RenderDataAdapter() = default;

const GlMesh& RenderDataAdapter::Mesh(MeshPrimitive p) {
  auto i = static_cast<std::size_t>(p);
  if (!meshes_[i]) meshes_[i] = std::make_unique<GlMesh>(PrimitiveMesh(p), renderer_.InstanceBuffer());
  return *meshes_[i];
}

void RenderDataAdapter::CollectItems() {
  all_.clear();
  for (Renderer* r : FindObjectsOfType<Renderer>()) {
    if (!r->IsActiveAndEnabled() || r->mesh == MeshPrimitive::None) continue;
    DrawItem d;
    d.mesh = &Mesh(r->mesh);
    d.instance.model = r->GetTransform().LocalToWorld();
    Material* m = r->material.Get();
    Color c = m ? m->color : Color{1, 1, 1, 1};
    d.instance.color = {c.r, c.g, c.b, c.a};
    bool unlit = false;
    if (m) {
      d.instance.emission = glm::vec4(Rgb(m->emissionColor), 0);
      unlit = Contains(m->shader, "Unlit") || Contains(m->shader, "Sprite") || Contains(m->shader, "UI");
      if (const TextureCache::Entry* t = textures_.Get(m->mainTexture)) {
        d.texture = t->id;
        d.transparent = t->translucent && (Contains(m->shader, "Transparent") || Contains(m->shader, "Fade"));
      }
      // A material that fades is drawn in the alpha pass whatever its shader is called.
      if (c.a < 0.999f) d.transparent = true;
    }
    d.instance.emission.w = unlit ? 1.0f : 0.0f;
    all_.push_back(d);
  }
}

void RenderDataAdapter::CollectLights(const glm::vec3& eye, SceneLighting& out) const {
  out = SceneLighting{};
  bool sun = false;
  struct Near {
    float d2;
    SceneLighting::Point p;
  };
  std::vector<Near> points;
  for (Light* l : FindObjectsOfType<Light>()) {
    if (!l->IsActiveAndEnabled() || l->intensity <= 0) continue;
    glm::vec3 color = Rgb(l->color) * l->intensity;
    if (l->type == LightType::Directional) {
      if (sun) continue;  // the first directional light is the sun
      sun = true;
      out.sunDirection = l->GetTransform().Forward();
      out.sunColor = color;
    } else {
      glm::vec3 pos = l->GetTransform().Position();
      points.push_back({glm::dot(pos - eye, pos - eye), {pos, color, l->range}});
    }
  }
  // Without any light the scene still reads: a soft light from above and behind.
  if (!sun && points.empty()) out.sunColor = glm::vec3(0.6f);
  std::sort(points.begin(), points.end(), [](const Near& a, const Near& b) { return a.d2 < b.d2; });
  out.pointCount = static_cast<int>(std::min<std::size_t>(points.size(), out.points.size()));
  for (int i = 0; i < out.pointCount; ++i) out.points[static_cast<std::size_t>(i)] = points[static_cast<std::size_t>(i)].p;
}

bool RenderDataAdapter::LastMainView(SceneView& out) const {
  if (!hasMainView_) return false;
  out = mainView_;
  return true;
}

void RenderDataAdapter::Draw(int width, int height, FrameStats& stats) {
  std::vector<Camera*> cameras;
  for (Camera* c : FindObjectsOfType<Camera>())
    if (c->IsActiveAndEnabled()) cameras.push_back(c);
  std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  hasMainView_ = false;
  if (cameras.empty()) return;

  CollectItems();
  Camera* main = Camera::Main();
  SceneFog fog;
  SceneSky sky;
  for (Camera* cam : cameras) {
    SceneView v;
    v.view = cam->ViewMatrix();
    v.projection = cam->ProjectionMatrix();
    v.eye = cam->GetTransform().Position();
    const Rect& vp = cam->viewport;
    v.x = static_cast<int>(std::lround(std::clamp(vp.x, 0.0f, 1.0f) * width));
    v.y = static_cast<int>(std::lround(std::clamp(vp.y, 0.0f, 1.0f) * height));
    v.width = std::max(1, static_cast<int>(std::lround(std::clamp(vp.width, 0.0f, 1.0f) * width)));
    v.height = std::max(1, static_cast<int>(std::lround(std::clamp(vp.height, 0.0f, 1.0f) * height)));
    switch (cam->clearFlags) {
      case CameraClear::Skybox:
        v.clear = SceneView::Clear::Sky;
        break;
      case CameraClear::SolidColor:
        v.clear = SceneView::Clear::Color;
        break;
      case CameraClear::Depth:
        v.clear = SceneView::Clear::Depth;
        break;
      case CameraClear::Nothing:
        v.clear = SceneView::Clear::Nothing;
        break;
    }
    const Color& bg = cam->backgroundColor;
    v.background = {bg.r, bg.g, bg.b, bg.a};
    SceneLighting lighting;
    CollectLights(v.eye, lighting);
    scratch_ = all_;
    renderer_.Draw(v, lighting, fog, sky, scratch_, stats);
    if (cam == main || !hasMainView_) {
      mainView_ = v;
      hasMainView_ = true;
    }
  }
}

}  // namespace rw
