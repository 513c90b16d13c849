#include "combat/NPCSpawner1.h"

#include "platform/Time.h"
#include "platform/Random.h"

namespace rw {

void NPCSpawner1::OnStart() {
  spawnTime = -1024;
  // The kit's link on the marker brings each spawned NPC's death back here, so waves advance.
  NpcSpawnPoint* link = GetComponent<NpcSpawnPoint>();
  if (!link) link = &Owner().AddComponent<NpcSpawnPoint>();
  Ref<NPCSpawner1> self = this;
  link->onNpcDied = [self](NpcBrain& npc) {
    if (NPCSpawner1* s = self.Get()) s->UnregisterSpawnedNPC(&npc);
  };
}

void NPCSpawner1::OnFrame() {
  if (spawnedNpcAmt < NpcsToSpawn && spawnTime + spawnDelay < Time::Now()) {
    NPCPrefab = NPCs[Random::Range(0, NPCs.Count())];
    Spawn(NPCPrefab);
  }
}

void NPCSpawner1::Spawn(const Ref<Template>& prefab) {
  if (!NPCPrefab) return;
  Transform& marker = GetTransform();
  GameObject& npc = Instantiate(prefab, marker.Position(), marker.Rotation());
  NPCInstance = &npc;
  NpcBrain* ai = npc.GetComponent<NpcBrain>();
  if (ai) {
    Npcs.push_back(ai);
    if (NpcSpawnPoint* link = GetComponent<NpcSpawnPoint>()) link->Link(*ai);
    if (huntPlayer) ai->huntPlayer = true;
    ai->spawned = true;
    ai->route = waypointGroup;
    ai->patrol = false;
    ai->firstWaypoint = firstWaypoint;
    ai->standWatch = false;
    ai->StartSpawned();
  }
  // A template without an AI still counts as a spawn, so it is not created every frame.
  spawnTime = static_cast<float>(Time::Now());
  if (ai && huntPlayer && ai->player) ai->GoTo(ai->player->GetTransform().Position(), true);
  ++spawnedNpcAmt;
}

void NPCSpawner1::UnregisterSpawnedNPC(Ref<NpcBrain> NpcAI) {
  for (auto it = Npcs.begin(); it != Npcs.end(); ++it) {
    if (*it != NpcAI) continue;
    Npcs.erase(it);
    if (WaveManager && WaveManager->Enabled()) {
      ++WaveManager->killedCount;
      if (WaveManager->killedCount >= WaveManager->numberToSpawn) StartRoutine(WaveManager->StartNextWave());
    }
    return;
  }
}

}  // namespace rw
