#pragma once
// Registers the player's aircraft with the follow view: its cockpit cameras join the view's
// cameras, and the view follows this aircraft when it has no target.
#include "platform/Flight.h"

namespace rw {

class PlayerManager : public Behaviour {
 public:
  Ref<FlightControl> PlayerControl;
  Ref<CockpitHud> Indicate;

  void OnCreate() override;
  void OnStart() override;
};

}  // namespace rw
