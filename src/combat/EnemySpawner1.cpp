/*
 * Places templates on the ground around a marker, on a timer and up to a cap. OnFrame settles
 * OnActive, recounts the living spawns, then creates the template whose index was drawn
 * beforehand, by OnStart or by the previous spawn.
 */
#include "combat/EnemySpawner1.h"

#include "platform/Numeric.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/Time.h"

namespace rw {

void EnemySpawner1::OnStart() {
  indexSpawn = Random::Range(0, Objectman.Count());
  timetemp = Time::Now();
}

// Destroyed spawns keep their entry in spawnList and are just not counted, so a death frees a
// place under MaxObject.
void EnemySpawner1::ObjectExistCheck() {
  ObjectsNumber = 0;
  for (const Ref<GameObject>& o : spawnList) ObjectsNumber += o.IsAlive() ? 1 : 0;
}

// With nothing hit within 1000 units below, the position itself is used.
Vec3 EnemySpawner1::DetectGround(Vec3 position) {
  RaycastHit hit;
  return Physics::Raycast(position, {0, -1, 0}, hit, 1000) ? hit.point : position;
}

void EnemySpawner1::OnFrame() {
  OnActive = false;
  Transform& t = GetTransform();
  Vec3 scale = t.LocalScale();
  if (PlayerEnter) {
    for (GameObject* p : FindAllWithTag(PlayerTag))
      if (glm::length(p->GetTransform().Position() - t.Position()) < scale.x) OnActive = true;
    if (!OnActive) return;
  } else {
    OnActive = true;
  }
  ObjectExistCheck();
  // A missing template ends the step (an empty list throws at the index).
  if (!Objectman[indexSpawn] || ObjectsNumber >= MaxObject || !(Time::Now() > timetemp + TimeSpawn)) return;
  timetemp = Time::Now();
  // Offsets are whole units: a scale.x of 15 halves to 7.5 and gives hx 7.
  int hx = num::TruncToInt(scale.x * 0.5f), hz = num::TruncToInt(scale.z * 0.5f);
  int x = Random::Range(-hx, hx);
  int z = Random::Range(-hz, hz);
  Vec3 ground = DetectGround(t.Position() + Vec3(static_cast<float>(x), 0, static_cast<float>(z)));
  spawnList.push_back(&Instantiate(Objectman[indexSpawn], ground, Quat(1, 0, 0, 0)));
  indexSpawn = Random::Range(0, Objectman.Count());
}

}  // namespace rw
