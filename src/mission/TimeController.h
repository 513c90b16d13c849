#pragma once
// The mission's time limit: counts the level's allowance down in scaled time, shows minutes
// and seconds, and when it runs out shows the time-up text and asks for the failure dialog.
#include <string>

#include "platform/Behaviour.h"
#include "platform/UI.h"

namespace rw {

class TimeController : public Behaviour {
 public:
  static inline Ref<TimeController> instance;
  static inline bool isTimeOver = false;
  static inline bool isGamePaused = false;
  static inline bool isAttackMode = false;

  Ref<Text> timecounterText;
  Ref<Text> TimeUptext;
  List<int> timeToCompleteLevels;
  float remainingTime = 0;

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;

  void starton_failtime();
  Routine Delay(float t);

  // The countdown text for t seconds: "0" + minutes + ":" + two-digit seconds.
  static std::string Display(float t);

 private:
  friend struct MissionRegistry;
  float timeToCompleteLevel = 0;
  bool checkIt = false;
  int remainder = 0;
  int entry = 0;  // remainder's place in timeToCompleteLevels (per mode when it holds each mode's own)
};

}  // namespace rw
