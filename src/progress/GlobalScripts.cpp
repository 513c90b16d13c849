/*
 * Restores the process-wide state to its start values and finds a level's place within its mode.
 */
#include "progress/GlobalScripts.h"

#include "platform/Numeric.h"

namespace rw {

void GlobalScripts::Reset() {
  mainmenu_checkbt = 0;
  gameState = GameState::GameReady;
  damage_player = 0;
  HeadShot = false;
  isreset = false;
  DimndCount = 0;
  CurrLevelIndex = 0;
  currIndex = false;
  countBottle = 0;
  playerPassed = false;
  Try = 0;
  weaponIndex = 0;
  remaingHealth = 0;
}

// CurrLevelIndex 23 gives 3.
std::int32_t GlobalScripts::LevelInMode() { return num::Mod(CurrLevelIndex, 10); }

}  // namespace rw
