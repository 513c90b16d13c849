/*
 * Switches the scene to game over first, then lets the base class handle the aircraft's death.
 */
#include "combat/PlayerDead.h"

#include "combat/GameManager.h"
#include "platform/Objects.h"

namespace rw {

void PlayerDead::OnDead(GameObject* killer) {
  GameManager* game = FindObjectOfType<GameManager>();
  if (!game) return;
  game->GameOver();
  FlightOnDead::OnDead(killer);
}

}  // namespace rw
