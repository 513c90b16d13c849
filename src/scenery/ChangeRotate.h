#pragma once
// A tap speeds an orbit up or slows it by a fixed step, without bounds.
#include "platform/Behaviour.h"
#include "scenery/Rotate.h"

namespace rw {

class ChangeRotate : public Behaviour {
 public:
  Ref<Rotate> RotateObject;
  float RotationAdditive = 0;
  bool Substract = false;
  void OnTapRelease() override;
};

}  // namespace rw
