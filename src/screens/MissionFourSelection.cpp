/*
 * Fixes the shared level grid at mode 4; the rest is inherited.
 */
#include "screens/MissionFourSelection.h"

namespace rw {

MissionFourSelection::MissionFourSelection() : SingleModeLevelGrid(4) {}

}  // namespace rw
