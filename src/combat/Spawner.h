#pragma once
// A frame-counting spawner: every timeSpawnMax frames (10 below 1), while fewer than
// enemyCount active objects carry the template's tag, one instance 20 units above a point near
// the marker, stretched on x. Its settings start empty, and with no template it does nothing.
#include "platform/Behaviour.h"
#include "platform/Asset.h"
#include "platform/Objects.h"

namespace rw {

class Spawner : public Behaviour {
 public:
  Ref<Template> Objectman;
  float timeSpawn = 0;
  int timeSpawnMax = 0;
  float enemyCount = 0;
  int radiun = 0;

  void OnStart() override;
  void OnFrame() override;
};

}  // namespace rw
