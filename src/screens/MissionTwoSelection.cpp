/*
 * Selects mode 2 for the inherited level grid and adds nothing else.
 */
#include "screens/MissionTwoSelection.h"

namespace rw {

MissionTwoSelection::MissionTwoSelection() : SingleModeLevelGrid(2) {}

}  // namespace rw
