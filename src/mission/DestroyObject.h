#pragma once
// A dead body: plays its dying slowly and leaves the scene 6 s of scaled time after it appeared.
#include "platform/Animation.h"
#include "platform/Behaviour.h"

namespace rw {

class DestroyObject : public Behaviour {
 public:
  Ref<Animation> anim;

  void OnStart() override;
};

}  // namespace rw
