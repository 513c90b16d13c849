#include "controls/FPSReader.h"

#include <cmath>
#include <string>

#include "platform/Log.h"
#include "platform/Numeric.h"
#include "platform/Objects.h"
#include "platform/Time.h"

namespace rw {

void FPSReader::OnCreate() {
  if (_Instance) {
    Log::Write(Owner().Name());
    Destroy(Owner());
  } else {
    _Instance = this;
  }
  KeepOnLoad(Owner());
}

void FPSReader::OnStart() {
  FPSec.assign(10, 0.0f);
  StartRoutine(FPSsec());
}

void FPSReader::OnFrame() {
  deltaTime += (Time::Delta() - deltaTime) * 0.1f;
  fps = 1.0f / deltaTime;
}

// A loop rather than a routine that starts itself again: the same steps in the same frames.
Routine FPSReader::FPSsec() {
  for (;;) {
    if (SecCount > 10) {
      for (float sample : FPSec) TotFps += sample;
      AvgFPS = num::RoundToInt(TotFps / 10);
      SecCount = 1;
      GetRange(static_cast<float>(AvgFPS));
      TotFps = 0;
    }
    co_await WaitSeconds(1);
    const int i = SecCount - 1;
    // Whole numbers, halves to even; an infinite rate (no time has passed) stays infinite.
    if (i >= 0 && i < FPSec.Count()) FPSec[i] = static_cast<float>(num::RoundHalfEven(fps));
    SecCount = num::Add(SecCount, 1);
  }
}

void FPSReader::GetRange(float FPS) {
  for (int k = 0; k < 20; ++k) {
    const int a = 5 * k + 1, b = 5 * k + 5;
    if (FPS >= a && FPS <= b) {
      Log::Write("FPS (" + std::to_string(a) + "-" + std::to_string(b) + ")");
      return;
    }
  }
  Log::Write(FPS > 100 ? "FPS (100>>)" : "Garbage Values");
}

}  // namespace rw
