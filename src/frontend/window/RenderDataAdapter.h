#pragma once
// Draws the 3D part of the engine's render frame (cameras, lights, meshes with their
// materials) through the scene renderer: one view per camera, lowest depth first, under the
// render sky (platform/Sky.h). Distance fog fades far things into the horizon (or the clear
// colour) between 60 m, or a quarter of the far plane when nearer, and the far plane.
#include <array>
#include <memory>
#include <vector>

#include "frontend/window/GlMesh.h"
#include "frontend/window/LodMeshes.h"
#include "frontend/window/SceneRenderer.h"

namespace rw {

struct RenderFrame;
class TextureCache;
struct FrameStats;

class RenderDataAdapter {
 public:
  // Needs a current GL context.
  RenderDataAdapter(SceneRenderer& renderer, TextureCache& textures);
  ~RenderDataAdapter();

  // Draws into the bound framebuffer of width x height pixels (the frame's viewports are
  // scaled to it); clears to black when there is no camera.
  void Draw(const RenderFrame& frame, int width, int height, FrameStats& stats);
  // The main camera's view (or the first drawn) in the last Draw, for the debug view.
  bool LastMainView(SceneView& out) const;


 private:
  const GlMesh& Mesh(int primitive);
  const GlMesh* Coarse(int primitive, int level);
  void CollectItems(const RenderFrame& frame);
  static void CollectLights(const RenderFrame& frame, const glm::vec3& eye, SceneLighting& out);
  SceneRenderer& renderer_;
  TextureCache& textures_;
  std::array<std::unique_ptr<GlMesh>, 8> meshes_;
  std::array<std::array<std::unique_ptr<GlMesh>, 8>, LodMeshes::kLevels> lods_;
  std::vector<DrawItem> all_, scratch_;
  SceneView mainView_;
  bool hasMainView_ = false;
};

}  // namespace rw
