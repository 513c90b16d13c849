#pragma once
// A wandering enemy: runs toward random points or idles, turning toward its point, under a
// gravity of its own, on a character controller.
#include <string>

#include "platform/Animation.h"
#include "platform/Behaviour.h"
#include "platform/Physics.h"

namespace rw {

class Enemy : public Behaviour {
 public:
  float GravityMult = 1;
  float Slip = 10;
  float fallvelocity = 0;
  Vec3 moveDirection{0, 0, 0};
  Ref<Transform> Myself;
  float Speed = 3;
  Vec3 targetPosition{0, 0, 0};
  int timethink = 0;
  std::string RunPose = "Run";
  std::string IdlePose = "Idle";
  int state = 0;
  Ref<CharacterController> characterController;
  float DistanceToGround = 0.1f;
  bool isGrounded = false;

  bool GroundChecking();

  void OnStart() override;
  void OnFrame() override;
};

}  // namespace rw
