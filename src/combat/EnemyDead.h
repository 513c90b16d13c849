#pragma once
// An enemy aircraft's death handler: a kill by the player's aircraft scores and counts for the
// objective; kills by anything else count for nothing.
#include "platform/Flight.h"

namespace rw {

class EnemyDead : public FlightOnDead {
 public:
  int ScoreAdd = 250;
  void OnDead(GameObject* killer) override;
};

}  // namespace rw
