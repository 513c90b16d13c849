#pragma once
// The physics and navigation debug view: collider wire frames and navigation meshes drawn
// over the main camera's picture.
#include <vector>

#include <glm/glm.hpp>

namespace rw {

class SceneRenderer;
struct SceneView;
struct FrameStats;

class DebugView {
 public:
  explicit DebugView(SceneRenderer& renderer) : renderer_(renderer) {}
  void Draw(const SceneView& view, FrameStats& stats);

 private:
  SceneRenderer& renderer_;
  std::vector<glm::vec3> points_;
};

}  // namespace rw
