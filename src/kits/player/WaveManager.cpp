/*
 * Runs waves of NPCs: a countdown, then spawning at intervals, while deaths reported by the spawn
 * points are counted. When the kills reach numberToSpawn, the death callback starts StartNextWave
 * again, so the waves drive each other.
 */
#include <string>

#include "platform/Log.h"
#include "platform/Navigation.h"
#include "platform/Npc.h"
#include "platform/Objects.h"
#include "platform/Random.h"

namespace rw {

void WaveManager::OnStart() {
  // Deaths at the wave's own spawn points count toward it.
  for (const Ref<NpcSpawnPoint>& sp : spawnPoints) {
    // A point that already has a death handler keeps it, and its deaths are not counted here.
    if (!sp || sp->onNpcDied) continue;
    Ref<WaveManager> self = this;
    sp->onNpcDied = [self](NpcBrain&) {
      // The handler holds a Ref and looks it up, because the point may outlive the manager.
      WaveManager* w = self.Get();
      if (!w || !w->IsActiveAndEnabled()) return;
      if (++w->killedCount >= w->numberToSpawn) w->StartRoutine(w->StartNextWave());
    };
  }
  if (!Navigation::HasMesh()) Navigation::Rebake();  // its NPCs are placed on the mesh
  if (autoStart) StartRoutine(StartNextWave());
}

Routine WaveManager::StartNextWave() {
  ++wave;
  // The first wave uses the scene's number: 5 with an increase of 3 gives 5, 8, 11.
  if (wave > 1) numberToSpawn += increasePerWave;
  killedCount = 0;
  spawnedThisWave = 0;
  warmingUp = true;
  Log::Write("Wave " + std::to_string(wave));
  if (waveText) waveText->text = "Wave " + std::to_string(wave);
  // Rounds up to whole counts and divides the time among them: a warmUp of 2.5 shows 3, 2, 1 for
  // about 0.83 seconds each.
  for (int left = static_cast<int>(warmUp + 0.999f); left > 0; --left) {
    if (warmupText) warmupText->text = "Next wave in " + std::to_string(left);
    co_await WaitSeconds(warmUp / static_cast<int>(warmUp + 0.999f));
  }
  warmingUp = false;
  if (warmupText) warmupText->text = "";
  if (npcs.empty() || spawnPoints.empty()) co_return;
  while (spawnedThisWave < numberToSpawn) {
    // Points are taken in turn, templates at random.
    const Ref<NpcSpawnPoint>& sp = spawnPoints[spawnedThisWave % spawnPoints.Count()];
    const Ref<Template>& t = npcs[Random::Range(0, npcs.Count())];
    if (sp && t) {
      Transform& at = sp->GetTransform();
      // A group placed around the player may put a point inside a wall or off the ground.
      Vec3 place = at.Position();
      Navigation::SamplePosition(at.Position(), 10, place);
      GameObject& npc = Instantiate(t, place, at.Rotation());
      if (NpcBrain* b = npc.GetComponent<NpcBrain>()) {
        // Linked before StartSpawned so the point is known by then.
        sp->Link(*b);
        b->huntPlayer = true;
        b->StartSpawned();
      }
    }
    ++spawnedThisWave;
    co_await WaitSeconds(spawnInterval);
  }
}

}  // namespace rw
