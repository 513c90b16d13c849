#pragma once
// Switches another trigger on when anything enters this one; nothing switches it off again.
#include "platform/Behaviour.h"
#include "platform/Physics.h"

namespace rw {

class EdgeClimbTriggerActivate : public Behaviour {
 public:
  Ref<BoxCollider> triggerToActivate;
  void OnTriggerEntry(Collider& other) override;
};

}  // namespace rw
