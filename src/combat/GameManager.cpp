/*
 * Keeps the points and the kill count, both set to zero in OnStart. Each AddScore call is one
 * kill, whatever its score.
 */
#include "combat/GameManager.h"

#include "combat/GameUI.h"
#include "platform/Numeric.h"
#include "platform/Objects.h"

namespace rw {

void GameManager::OnStart() {
  Score = 0;
  Killed = 0;
}

void GameManager::AddScore(int score) {
  Score = num::Add(Score, score);
  Killed = num::Add(Killed, 1);
}

void GameManager::GameOver() {
  if (auto* ui = FindObjectOfType<GameUI>()) ui->Mode = 1;
}

}  // namespace rw
