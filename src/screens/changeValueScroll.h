#pragma once
// Tunes the scroll view on its own object for touch screens.
#include "platform/Behaviour.h"

namespace rw {

class changeValueScroll : public Behaviour {
 public:
  void OnStart() override;
};

}  // namespace rw
