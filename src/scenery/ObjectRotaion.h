#pragma once
// Turns its object about its own up axis at 50 degrees per second of game time.
#include "platform/Behaviour.h"

namespace rw {

class ObjectRotaion : public Behaviour {
 public:
  void OnFrame() override;
};

}  // namespace rw
