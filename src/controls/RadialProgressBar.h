#pragma once
// A radial image that fills over ten seconds of game time, with its percentage, then "Done!".
#include "platform/Behaviour.h"
#include "platform/UI.h"

namespace rw {

class RadialProgressBar : public Behaviour {
 public:
  Ref<Image> image;
  Ref<Text> loadingpercent;

  void OnFrame() override;
};

}  // namespace rw
