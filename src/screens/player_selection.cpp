/*
 * Two button handlers that each load one fixed scene by name.
 */
#include "screens/player_selection.h"

#include "platform/Scenes.h"

namespace rw {

void player_selection::backtbtn() { Scenes::Load("MainMenu"); }

void player_selection::nextbtn() { Scenes::Load("Mission 1"); }

}  // namespace rw
