#pragma once
// An area spawner: while a tagged object is within the marker's scale x (or always), it places
// one of its templates on the ground inside the marker's x-z scale every TimeSpawn seconds,
// keeping at most MaxObject of its own alive.
#include <string>

#include "platform/Behaviour.h"
#include "platform/Asset.h"
#include "platform/Objects.h"

namespace rw {

class EnemySpawner1 : public Behaviour {
 public:
  List<Ref<Template>> Objectman;
  float TimeSpawn = 3;
  int MaxObject = 10;
  std::string PlayerTag = "Player";
  bool PlayerEnter = true;
  double timetemp = 0;
  int indexSpawn = 0;
  List<Ref<GameObject>> spawnList;
  bool OnActive = false;
  int ObjectsNumber = 0;

  void OnStart() override;
  void OnFrame() override;

 private:
  void ObjectExistCheck();
  Vec3 DetectGround(Vec3 position);
};

}  // namespace rw
