#pragma once
// Reads the engine's render data (cameras, lights, renderers, materials) each frame and draws
// it through the scene renderer: one view per enabled camera in depth order.
#include <array>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "frontend/window/GlMesh.h"
#include "frontend/window/SceneRenderer.h"
#include "platform/Render.h"

namespace rw {

class TextureCache;
struct FrameStats;

class RenderDataAdapter {
 public:
  // Needs a current GL context.
  RenderDataAdapter(SceneRenderer& renderer, TextureCache& textures);
  ~RenderDataAdapter();

  // Draws every camera into the bound framebuffer of width x height pixels; clears to black
  // when there is no camera.
  void Draw(int width, int height, FrameStats& stats);
  // The view of the main camera (or the first drawn) in the last Draw, for the debug view.
  bool LastMainView(SceneView& out) const;
  const GlMesh& Mesh(MeshPrimitive p);

 private:
  void CollectItems();
  void CollectLights(const glm::vec3& eye, SceneLighting& out) const;
  SceneRenderer& renderer_;
  TextureCache& textures_;
  std::array<std::unique_ptr<GlMesh>, 7> meshes_;
  std::vector<DrawItem> all_, scratch_;
  SceneView mainView_;
  bool hasMainView_ = false;
};

}  // namespace rw
