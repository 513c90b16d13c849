#pragma once
// The level grid of mode 4 on a scene of its own.
#include "screens/SingleModeLevelGrid.h"

namespace rw {

class MissionFourSelection final : public SingleModeLevelGrid {
 public:
  MissionFourSelection();
};

}  // namespace rw
