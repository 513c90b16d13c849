#pragma once
// A camera that stands elsewhere on a screen taller than wide: its field of view is vertical,
// so a model placed beside the middle for a wide screen falls off a narrow one.
#include "platform/Behaviour.h"
#include "platform/Math.h"

namespace rw {

class PortraitCamera : public Behaviour {
 public:
  Vec3 portraitPosition{0, 0, 0};
  Vec3 portraitRotation{0, 0, 0};  // Euler, degrees

  void OnStart() override;
  void OnFrame() override;
  // Takes the pose for the screen's current shape.
  void Place();

 private:
  Vec3 widePosition_{0, 0, 0};
  Quat wideRotation_{};
};

}  // namespace rw
