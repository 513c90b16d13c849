// The enemies: the NPC spawner, the wandering enemy and the three terrain spawners.
#include "combat/Enemy.h"
#include "combat/EnemySpawner1.h"
#include "combat/NPCSpawner1.h"
#include "combat/Spawner.h"
#include "combat/Spawner1.h"
#include "platform/Reflect.h"

namespace rw {

// The strings are the names the registry knows, separate from the C++ members: renaming a member
// leaves its string as it was, and changing a string affects whatever looks the member up by it.
void RegisterEnemyTypes(Registry& r) {
  using N = NPCSpawner1;
  // NPCs is the list to fill: OnFrame overwrites NPCPrefab with a draw from it before each spawn.
  // The Private entries are running state. OnStart sets spawnTime to -1024, so with a spawnDelay
  // of 30 the first NPC is due at once, as -994 is already past.
  r.Add<N>("NPCSpawner1")
      .Field("WaveManager", &N::WaveManager)
      .Field("NPCPrefab", &N::NPCPrefab)
      .Field("spawnDelay", &N::spawnDelay)
      .Private("spawnTime", &N::spawnTime)
      .Private("NPCInstance", &N::NPCInstance)
      .Private("Npcs", &N::Npcs)
      .Field("waypointGroup", &N::waypointGroup)
      .Field("firstWaypoint", &N::firstWaypoint)
      .Field("huntPlayer", &N::huntPlayer)
      .Field("NpcsToSpawn", &N::NpcsToSpawn)
      .Private("spawnedNpcAmt", &N::spawnedNpcAmt)
      .Field("NPCs", &N::NPCs)
      .Op("UnregisterSpawnedNPC", &N::UnregisterSpawnedNPC);
  // OnFrame rewrites targetPosition and timethink, yet starting values matter: a timethink of 200
  // keeps the given target for 200 frames before the first random draw, while 0 has it replaced at
  // once.
  r.Add<Enemy>("Enemy")
      .Field("GravityMult", &Enemy::GravityMult)
      .Field("Slip", &Enemy::Slip)
      .Private("fallvelocity", &Enemy::fallvelocity)
      .Private("moveDirection", &Enemy::moveDirection)
      .Field("Myself", &Enemy::Myself)
      .Field("Speed", &Enemy::Speed)
      .Field("targetPosition", &Enemy::targetPosition)
      .Field("timethink", &Enemy::timethink)
      .Field("RunPose", &Enemy::RunPose)
      .Field("IdlePose", &Enemy::IdlePose)
      .Private("state", &Enemy::state)
      .Private("characterController", &Enemy::characterController)
      .Field("DistanceToGround", &Enemy::DistanceToGround)
      .Private("isGrounded", &Enemy::isGrounded);
  r.Add<Spawner1>("Spawner1")
      .Field("Objectman", &Spawner1::Objectman)
      .Field("timeSpawn", &Spawner1::timeSpawn)
      .Field("enemyCount", &Spawner1::enemyCount)
      .Field("radiun", &Spawner1::radiun)
      .Private("timetemp", &Spawner1::timetemp);
  using E = EnemySpawner1;
  // A value given to OnActive lasts only until the next OnFrame, which works it out afresh.
  // OnStart likewise redraws indexSpawn and restarts timetemp, so with TimeSpawn at 3 the first
  // spawn comes more than 3 seconds after the start.
  r.Add<E>("EnemySpawner1")
      .Field("Objectman", &E::Objectman)
      .Field("TimeSpawn", &E::TimeSpawn)
      .Field("MaxObject", &E::MaxObject)
      .Field("PlayerTag", &E::PlayerTag)
      .Field("PlayerEnter", &E::PlayerEnter)
      .Private("timetemp", &E::timetemp)
      .Private("indexSpawn", &E::indexSpawn)
      .Private("spawnList", &E::spawnList)
      .Field("OnActive", &E::OnActive)
      .Private("ObjectsNumber", &E::ObjectsNumber);
  // Settable, so that a scene can give it the values it otherwise never gets.
  r.Add<Spawner>("Spawner")
      .Field("Objectman", &Spawner::Objectman)
      .Field("timeSpawn", &Spawner::timeSpawn)
      .Field("timeSpawnMax", &Spawner::timeSpawnMax)
      .Field("enemyCount", &Spawner::enemyCount)
      .Field("radiun", &Spawner::radiun);
}

}  // namespace rw
