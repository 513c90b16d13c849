#pragma once
// Puts NpcsToSpawn of the kit's NPCs into the level, one every spawnDelay seconds, each drawn
// from NPCs and configured through its NpcBrain; deaths come back through the marker's
// NpcSpawnPoint to UnregisterSpawnedNPC, which counts them for the wave manager.
#include "platform/Npc.h"
#include "platform/Asset.h"
#include "platform/Objects.h"

namespace rw {

class NPCSpawner1 : public Behaviour {
 public:
  Ref<rw::WaveManager> WaveManager;
  Ref<Template> NPCPrefab;
  float spawnDelay = 30;
  float spawnTime = -1024;
  Ref<GameObject> NPCInstance;
  List<Ref<NpcBrain>> Npcs;
  Ref<WaypointRoute> waypointGroup;
  int firstWaypoint = 1;
  bool huntPlayer = false;
  int NpcsToSpawn = 5;
  int spawnedNpcAmt = 0;
  List<Ref<Template>> NPCs;

  void UnregisterSpawnedNPC(Ref<NpcBrain> NpcAI);

  void OnStart() override;
  void OnFrame() override;

 private:
  void Spawn(const Ref<Template>& prefab);
};

}  // namespace rw
