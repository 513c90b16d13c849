#pragma once
// One entry of a menu of animations sharing an animator: a tap selects its number and bolds
// its label; OnUpdate puts the label back to normal once another number is selected.
#include <string>

#include "platform/Animation.h"
#include "platform/Behaviour.h"
#include "platform/UI.h"

namespace rw {

class PlayAnimMecanim : public Behaviour {
 public:
  Ref<Animator> _animator;
  Ref<Text> AnimText;
  int AnimCode = 0;
  void OnTapRelease() override;
  void OnUpdate();
};

}  // namespace rw
