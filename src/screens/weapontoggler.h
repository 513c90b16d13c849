#pragma once
// An icon cycler over 3 icons.
#include "screens/IconCycler.h"

namespace rw {

class weapontoggler final : public IconCycler {
 public:
  weapontoggler();
};

}  // namespace rw
