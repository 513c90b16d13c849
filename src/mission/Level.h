#pragma once
#include "mission/Objective.h"

namespace rw {

// The objectives of one level, in play order.
struct Level {
  List<Objective> All;
};

}  // namespace rw
