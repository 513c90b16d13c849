#pragma once
// Orbits its object around a target about the world's up axis, after every frame step so that
// it follows a target that moved this frame.
#include "platform/Behaviour.h"
#include "platform/Transform.h"

namespace rw {

class Rotate : public Behaviour {
 public:
  Ref<Transform> Target;
  float RotationFactor = 0;  // degrees per second of game time
  void OnLateStep() override;
};

}  // namespace rw
