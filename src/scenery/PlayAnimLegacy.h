#pragma once
// A tap plays a named clip on a character's legacy animation.
#include <string>

#include "platform/Animation.h"
#include "platform/Behaviour.h"

namespace rw {

class PlayAnimLegacy : public Behaviour {
 public:
  Ref<Animation> Char;
  std::string CharAnim;
  void OnTapRelease() override;
};

}  // namespace rw
