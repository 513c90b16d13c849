#pragma once
// A diagnostic frame-rate meter for the whole run: every ten seconds of game time it logs the
// band of the average rate ("FPS (56-60)"). It shows nothing; the first meter of the run stays
// and any later one removes itself.
#include "platform/Behaviour.h"

namespace rw {

class Registry;

class FPSReader : public Behaviour {
 public:
  static inline Ref<FPSReader> _Instance;

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;

 private:
  friend void RegisterWidgetTypes(Registry& r);
  Routine FPSsec();
  void GetRange(float FPS);

  float deltaTime = 0;
  List<float> FPSec;
  float fps = 0;
  int SecCount = 1;
  int AvgFPS = 0;
  float TotFps = 0;
};

}  // namespace rw
