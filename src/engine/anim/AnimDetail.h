#pragma once
// How much of each animated model's pose a frame works out. A model that a camera sees nearby
// gets every curve each frame; one seen far off gets every curve on some frames only, each
// model on its own phase so that the work stays even from frame to frame; one that no camera
// sees gets only the curves whose transforms carry colliders (rays and the player meet those)
// until it comes into view. With no camera, every model gets every curve.
#include <cstdint>
#include <vector>

#include "platform/Math.h"

namespace rw {

class Animation;
class Transform;

class AnimDetail {
 public:
  static constexpr float kNear = 20;         // metres within which every frame is full
  static constexpr float kFar = 40;          // beyond it, one frame in four; between, one in two
  static constexpr float kModelRadius = 2.5f; // a figure's reach about its origin, with room to turn

  // From the enabled cameras now.
  static AnimDetail FromCameras(long long frame);
  // Whether the model at `at`, on its phase, gets every curve this frame.
  bool Full(Vec3 at, std::uint32_t phase) const;
  bool Full(const Animation& a) const;
  // Where the model stands, as its world position gives it to the bit.
  static Vec3 Where(const Transform& model);

  // A camera's view: its frustum's planes (pointing in) and its position.
  struct View {
    glm::vec4 planes[6];
    Vec3 eye{0, 0, 0};
  };
  static View ViewOf(const glm::mat4& viewProjection, Vec3 eye);

 private:
  std::vector<View> views_;
  long long frame_ = 0;
};

}  // namespace rw
