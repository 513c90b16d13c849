#include "frontend/window/DebugView.h"

#include <map>
#include <tuple>

#include "engine/nav/NavigationSystem.h"
#include "engine/physics/DebugColors.h"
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

  // The navigation mesh as the edges of its triangles, a hand's width above the ground so
  // that the floor under it does not hide it.
  if (NavigationSystem* nav = NavigationSystem::Current()) {
    std::vector<Vec3> corners;
    nav->CollectDebugTriangles(corners);
    points_.clear();
    const glm::vec3 lift{0, 0.05f, 0};
    for (std::size_t i = 0; i + 2 < corners.size(); i += 3)
      for (int e = 0; e < 3; ++e) {
        points_.push_back(corners[i + e] + lift);
        points_.push_back(corners[i + (e + 1) % 3] + lift);
      }
    const Color& c = debugview::kNavigation.color;
    renderer_.DrawLines(view, points_, {c.r, c.g, c.b, c.a}, false, stats);
  }
}

}  // namespace rw
