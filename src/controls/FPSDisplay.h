#pragma once
// The smoothed frame time and rate as a small dark-blue label in the top-left corner.
#include "platform/Behaviour.h"

namespace rw {

class Registry;

class FPSDisplay : public Behaviour {
 public:
  void OnFrame() override;
  void OnGui() override;

 private:
  friend void RegisterWidgetTypes(Registry& r);
  float deltaTime = 0;
};

}  // namespace rw
