/*
 * Credits the player with the kill before the base class handles the death. The killer counts as
 * the player when it carries a PlayerManager.
 */
#include "combat/EnemyDead.h"

#include "combat/GameManager.h"
#include "combat/PlayerManager.h"
#include "mission/ObjectiveHandler.h"
#include "platform/Objects.h"

namespace rw {

void EnemyDead::OnDead(GameObject* killer) {
  if (killer && killer->GetComponent<PlayerManager>()) {
    GameManager* game = FindObjectOfType<GameManager>();
    if (!game) return;
    game->AddScore(ScoreAdd);
    ObjectiveHandler::instance->EnemyKilled();
  }
  FlightOnDead::OnDead(killer);
}

}  // namespace rw
