#pragma once
// A loading panel: its bar fills while a real-time countdown runs, then the panel hides itself,
// unless it is the one named "MainLoading", which stays with its bar stopped.
#include "platform/Behaviour.h"
#include "platform/Routine.h"
#include "platform/UI.h"

namespace rw {

class Registry;

class loadingscreen1 : public Behaviour {
 public:
  Ref<Image> loadingBar;
  bool coolingDown = false;
  float waitTime = 10;

  void OnEnable() override;
  void OnFrame() override;

 private:
  friend void RegisterScreenTypes(Registry& r);
  Routine Countdown();
  float currCountdownValue = 0;
};

}  // namespace rw
