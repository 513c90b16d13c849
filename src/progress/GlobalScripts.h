#pragma once
// Game-wide state handed between scenes; lives as long as the process, never saved.
#include <cstdint>

#include "progress/GameState.h"

namespace rw {

class GlobalScripts {
 public:
  static inline std::int32_t mainmenu_checkbt = 0;
  static inline GameState gameState = GameState::GameReady;
  static inline float damage_player = 0;
  static inline bool HeadShot = false;
  static inline bool isreset = false;
  static inline std::int32_t DimndCount = 0;
  static inline std::int32_t CurrLevelIndex = 0;
  static inline bool currIndex = false;
  static inline std::int32_t countBottle = 0;
  static inline bool playerPassed = false;
  static inline std::int32_t Try = 0;
  static inline std::int32_t weaponIndex = 0;
  static inline float remaingHealth = 0;

  // Back to the values of a fresh start (tests and repeated headless runs in one process).
  static void Reset();
  // The level's position within its mode (0 .. 9); negative numbers keep their sign.
  static std::int32_t LevelInMode();
};

}  // namespace rw
