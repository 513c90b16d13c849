#pragma once
// The HUD's zombies-left counter where no level manager keeps it (the story): the objective
// handler's count over the total, as the level manager writes it.
#include "platform/Behaviour.h"
#include "platform/UI.h"

namespace rw {

class KillCounter : public Behaviour {
 public:
  Ref<Text> text;

  void OnFrame() override;

 private:
  friend struct MissionRegistry;
  int total = 0;
  int lastEnemies = 0;
  int lastProgress = 0;
  int totalProgress = 0;
  bool fresh = true;
};

}  // namespace rw
