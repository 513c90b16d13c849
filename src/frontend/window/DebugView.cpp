#include "frontend/window/DebugView.h"

#include <map>
#include <tuple>

#include "engine/physics/PhysicsSystem.h"
#include "frontend/window/SceneRenderer.h"

namespace rw {

void DebugView::Draw(const SceneView& view, FrameStats& stats) {
  std::vector<DebugLine> lines;
  if (PhysicsSystem* physics = PhysicsSystem::Current()) physics->CollectDebugLines(lines);
  // One draw per colour.
  std::map<std::tuple<float, float, float, float>, std::vector<glm::vec3>> byColor;
  for (const DebugLine& l : lines) {
    auto& pts = byColor[{l.color.r, l.color.g, l.color.b, l.color.a}];
    pts.push_back(l.from);
    pts.push_back(l.to);
  }
  for (auto& [c, pts] : byColor) {
    auto [r, g, b, a] = c;
    renderer_.DrawLines(view, pts, {r, g, b, a}, true, stats);
  }
}

}  // namespace rw
