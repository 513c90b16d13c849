#pragma once
// The player's aircraft's death handler: whoever the killer, the game is over.
#include "platform/Flight.h"

namespace rw {

class PlayerDead : public FlightOnDead {
 public:
  void OnDead(GameObject* killer) override;
};

}  // namespace rw
