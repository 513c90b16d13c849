#pragma once
// Picks the space sky of the chosen environment ("Enviroment" 0 .. 3) through the sky switcher
// on the same object.
#include "platform/Behaviour.h"

namespace rw {

class ChangeEnviroment : public Behaviour {
 public:
  void OnStart() override;
};

}  // namespace rw
