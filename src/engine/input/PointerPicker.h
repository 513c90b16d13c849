#pragma once
// Which scene object a screen point is over, for taps on objects. A world's physics provides
// a ray test against colliders; without one, the bounds of the renderers seen through the
// main camera stand in.
#include <functional>

#include "platform/GameObject.h"
#include "platform/Math.h"

namespace rw {

class PointerPicker {
 public:
  // Takes a touch-space point; returns the nearest object hit, or nullptr.
  using Pick = std::function<GameObject*(Vec2 touchPoint)>;
  // What a system provides to its world (World::Provide) in place of the stand-in.
  struct Service {
    Pick pick;
  };
  static GameObject* At(Vec2 touchPoint);
  // The stand-in: the nearest active, enabled renderer whose world bounds the main camera's
  // ray through the point meets.
  static GameObject* ByRendererBounds(Vec2 touchPoint);
};

}  // namespace rw
