#pragma once
// An exit zone: the player walking in counts as one kill for the objective list.
#include "platform/Behaviour.h"

namespace rw {

class successout : public Behaviour {
 public:
  void OnTriggerEntry(Collider& other) override;
};

}  // namespace rw
