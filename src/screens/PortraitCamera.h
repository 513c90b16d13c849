#pragma once
// A camera that stands elsewhere on a screen taller than wide, and if asked on one nearer 4:3:
// its field of view is vertical, so a model placed beside the middle for a wide screen falls off
// a narrow one or under the panels laid out beside it.
#include "platform/Behaviour.h"
#include "platform/Math.h"

namespace rw {

class PortraitCamera : public Behaviour {
 public:
  Vec3 portraitPosition{0, 0, 0};
  Vec3 portraitRotation{0, 0, 0};  // Euler, degrees
  bool narrowPose = false;  // whether a screen nearer 4:3 than 16:9 takes the pose below
  Vec3 narrowPosition{0, 0, 0};
  Vec3 narrowRotation{0, 0, 0};  // Euler, degrees

  void OnStart() override;
  void OnFrame() override;
  // Takes the pose for the screen's current shape.
  void Place();

 private:
  Vec3 widePosition_{0, 0, 0};
  Quat wideRotation_{};
};

}  // namespace rw
