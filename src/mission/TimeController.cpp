#include "mission/TimeController.h"

#include <cmath>

#include "mission/GameManager1.h"
#include "mission/MissionShared.h"
#include "platform/Format.h"
#include "platform/Numeric.h"
#include "platform/Time.h"
#include "progress/GlobalScripts.h"

namespace rw {

void TimeController::OnCreate() { instance = this; }

void TimeController::OnStart() {
  remainder = GlobalScripts::LevelInMode();
  isAttackMode = false;
  // Cleared before the allowance is read: a level without one must still time out, not
  // inherit the last scene's time-up.
  checkIt = false;
  isTimeOver = false;
  isGamePaused = false;
  entry = LevelEntry(timeToCompleteLevels.Count(), remainder);
  timeToCompleteLevel = static_cast<float>(timeToCompleteLevels[entry]);
}

std::string TimeController::Display(float t) {
  std::int32_t seconds = num::Mod(num::TruncToInt(t), 60);
  std::int32_t minutes = num::TruncToInt(std::fabs(t / 60.0f));
  // Appended piece by piece: a literal put in front of a string trips a false -Wrestrict in GCC 12's Release build.
  std::string text = "0";
  text += Format::Int(minutes);
  text += ':';
  if (seconds <= 9) text += '0';
  text += Format::Int(seconds);
  return text;
}

void TimeController::OnFrame() {
  float t = timeToCompleteLevel;
  std::string shown = Display(t);
  if (t >= 0 && !isGamePaused) {
    t -= Time::Delta();
    timeToCompleteLevel = t;
    remainingTime = t;
  }
  // A level without an allowance has nothing to compare with; its countdown still runs out.
  if (entry >= 0 && entry < timeToCompleteLevels.Count() &&
      t <= static_cast<float>(timeToCompleteLevels[entry]) - 10)
    isAttackMode = true;
  if (timeToCompleteLevel < 0 && !isTimeOver) {
    ParentObject(*TimeUptext).SetActive(true);
    TimeUptext->text = "Time's Up You Are Late ";
    GameManager1::instance->OnFailAfter(5);
    isTimeOver = true;
  }
  timecounterText->text = shown;
}

void TimeController::starton_failtime() {
  timeToCompleteLevel = 10;
  isAttackMode = false;
  checkIt = false;
  isTimeOver = false;
  isGamePaused = false;
}

Routine TimeController::Delay(float t) {
  co_await WaitSeconds(t);
  GameManager1::instance->OnFail();
}

}  // namespace rw
