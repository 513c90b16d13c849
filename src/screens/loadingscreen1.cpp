#include "screens/loadingscreen1.h"

#include "platform/Format.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace rw {

void loadingscreen1::OnEnable() {
  waitTime = 10;
  StartRoutine(Countdown());
  coolingDown = true;
  loadingBar->SetFillAmount(0);
}

void loadingscreen1::OnFrame() {
  if (coolingDown) loadingBar->SetFillAmount(loadingBar->FillAmount() + 3 / waitTime * Time::Delta());
}

// Real time, so that the panel still goes away while the game is paused.
Routine loadingscreen1::Countdown() {
  currCountdownValue = 10;
  while (currCountdownValue > 2) {
    Log::Write("Countdown: " + Format::Float(currCountdownValue));
    co_await WaitRealSeconds(0.5);
    currCountdownValue -= 1;
  }
  if (Owner().Name() != "MainLoading") Owner().SetActive(false);
  coolingDown = false;
}

}  // namespace rw
