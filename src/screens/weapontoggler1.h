#pragma once
// An icon cycler over 4 icons.
#include "screens/IconCycler.h"

namespace rw {

class weapontoggler1 final : public IconCycler {
 public:
  weapontoggler1();
};

}  // namespace rw
