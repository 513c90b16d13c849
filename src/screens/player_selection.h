#pragma once
// The character screen's silent shortcuts: home, and straight to the level grid.
#include "platform/Behaviour.h"

namespace rw {

class player_selection : public Behaviour {
 public:
  void backtbtn();
  void nextbtn();
};

}  // namespace rw
