#pragma once
// Removes asteroids that drift into the zone.
#include "platform/Behaviour.h"

namespace rw {

class safezone : public Behaviour {
 public:
  void OnTriggerEntry(Collider& other) override;
};

}  // namespace rw
