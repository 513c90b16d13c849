#pragma once
// Switches an attack on while the player is inside the zone.
#include "platform/Behaviour.h"
#include "platform/GameObject.h"

namespace rw {

class triggerattack : public Behaviour {
 public:
  Ref<GameObject> fireset;

  void OnTriggerEntry(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  void Contact(Collider& other, bool inside);
};

}  // namespace rw
