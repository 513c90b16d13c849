#pragma once
// Places instances of a template on the terrain around its marker, one every timeSpawn seconds,
// while fewer than enemyCount active objects carry the template's tag.
#include "platform/Behaviour.h"
#include "platform/Asset.h"
#include "platform/Objects.h"
#include "platform/Physics.h"

namespace rw {

class Spawner1 : public Behaviour {
 public:
  Ref<Template> Objectman;
  float timeSpawn = 3;
  int enemyCount = 0;
  int radiun = 0;
  double timetemp = 0;

  Vec3 TerrainFloor(Vec3 position);
  RaycastHit PositionOnTerrain(Vec3 position);

  void OnStart() override;
  void OnFrame() override;
};

}  // namespace rw
