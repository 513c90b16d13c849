#pragma once
// The score and kill keeper of a flight scene; game over hands the display to its failure mode.
#include <cstdint>

#include "platform/Behaviour.h"

namespace rw {

class GameManager : public Behaviour {
 public:
  std::int32_t Score = 0;
  std::int32_t Killed = 0;

  void OnStart() override;
  void AddScore(int score);
  void GameOver();
};

}  // namespace rw
