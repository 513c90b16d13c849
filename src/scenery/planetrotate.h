#pragma once
// Turns its object about its own z axis at speed degrees per second of game time.
#include "platform/Behaviour.h"

namespace rw {

class planetrotate : public Behaviour {
 public:
  int speed = 0;
  void OnFrame() override;
};

}  // namespace rw
