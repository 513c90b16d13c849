/*
 * Publishes the game's shared state to the registry under fixed strings. Each static is bound by
 * address, so the entries refer to the variables themselves and not to copies of their values.
 */
#include "progress/GlobalScripts.h"
#include "progress/RegisterGameTypes.h"

namespace rw {

void RegisterProgressTypes(Registry& r) {
  // The numbers are given by hand beside the names: 1 stands for GamePlaying.
  r.AddEnum<GameState>("GameState", {{"GameReady", 0}, {"GamePlaying", 1}});
  r.AddStatics("GlobalScripts")
      .Static("mainmenu_checkbt", &GlobalScripts::mainmenu_checkbt)
      .Static("gameState", &GlobalScripts::gameState)
      .Static("damage_player", &GlobalScripts::damage_player)
      .Static("HeadShot", &GlobalScripts::HeadShot)
      .Static("isreset", &GlobalScripts::isreset)
      .Static("DimndCount", &GlobalScripts::DimndCount)
      .Static("CurrLevelIndex", &GlobalScripts::CurrLevelIndex)
      .Static("currIndex", &GlobalScripts::currIndex)
      .Static("countBottle", &GlobalScripts::countBottle)
      .Static("playerPassed", &GlobalScripts::playerPassed)
      .Static("Try", &GlobalScripts::Try)
      .Static("weaponIndex", &GlobalScripts::weaponIndex)
      .Static("remaingHealth", &GlobalScripts::remaingHealth);
}

}  // namespace rw
