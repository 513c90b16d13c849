#pragma once
// The level grid of mode 2 on a scene of its own.
#include "screens/SingleModeLevelGrid.h"

namespace rw {

class MissionTwoSelection final : public SingleModeLevelGrid {
 public:
  MissionTwoSelection();
};

}  // namespace rw
