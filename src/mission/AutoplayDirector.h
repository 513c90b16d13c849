#pragma once
// The mission side of autoplay: while the bot's switch is on, it hands the player's controls to
// the player kit's bot, taps play on the briefing and reads the end dialogs. Headless with
// --autoplay the dialog ends the run (won 0, lost 1); in a window it goes on to the next level.
#include "platform/Behaviour.h"

namespace rw {

class AutoplayDirector : public Behaviour {
 public:
  float tapDelay = 0.8f;   // real seconds a person takes to press a shown button
  float nextDelay = 3;     // real seconds the won dialog stays before Next
  float giveUpAfter = 1800;  // scaled seconds of one mission before a headless run calls it lost
  int outcome = 0;         // 1 won, -1 lost, 0 still playing (this scene)
  // Scaled seconds from the player's death to the failure dialog, once both happened.
  float deathToDialog = -1;
  float buttonClock = 0;
  float dialogClock = 0;

  void OnFrame() override;

  // Makes sure the director exists (it survives scene loads).
  static void Ensure();

 private:
  void Finish(bool won, const char* why);
  int sceneSeen_ = -2;
  double lastSince_ = 0;
  bool applied_ = false;
  double diedAt_ = -1;
  float missionless_ = 0;
};

}  // namespace rw
