/*
 * Hands mode 3 to the shared level grid, which does the work.
 */
#include "screens/MissionThreeSelection.h"

namespace rw {

MissionThreeSelection::MissionThreeSelection() : SingleModeLevelGrid(3) {}

}  // namespace rw
