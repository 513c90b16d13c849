#pragma once
// The level grid of mode 3 on a scene of its own.
#include "screens/SingleModeLevelGrid.h"

namespace rw {

class MissionThreeSelection final : public SingleModeLevelGrid {
 public:
  MissionThreeSelection();
};

}  // namespace rw
