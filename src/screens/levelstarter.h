#pragma once
// A story intro shown for 20 seconds of game time before the gameplay objects and controls.
#include "platform/Behaviour.h"
#include "platform/GameObject.h"

namespace rw {

class levelstarter : public Behaviour {
 public:
  Ref<GameObject> startstory;
  Ref<GameObject> gameplay;
  Ref<GameObject> controls;

  void OnStart() override;
  void Gameplayload();
};

}  // namespace rw
