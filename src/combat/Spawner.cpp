/*
 * Hides the marker at the start, then counts frames and places an instance once both the interval
 * and the enemy limit allow it.
 */
#include "combat/Spawner.h"

#include "platform/Numeric.h"
#include "platform/Random.h"
#include "platform/Render.h"

namespace rw {

void Spawner::OnStart() {
  if (Renderer* r = GetComponent<Renderer>()) r->SetEnabled(false);
}

void Spawner::OnFrame() {
  if (!Objectman) return;  // the empty settings stop here
  int live = static_cast<int>(FindAllWithTag(TemplateTag(Objectman)).size());
  // The count keeps rising while the limit is reached, so a replacement comes in the first frame
  // with room again.
  timeSpawn += 1;
  int every = timeSpawnMax < 1 ? 10 : timeSpawnMax;
  if (!(enemyCount > live && timeSpawn >= every)) return;
  int x = Random::Range(num::Sub(0, radiun), radiun);
  int z = Random::Range(num::Sub(0, radiun), radiun);
  Vec3 at = GetTransform().Position() + Vec3(static_cast<float>(x), 20, static_cast<float>(z));
  GameObject& o = Instantiate(Objectman, at, Quat(1, 0, 0, 0));
  float old = o.GetTransform().LocalScale().x;
  o.GetTransform().SetLocalScale({static_cast<float>(Random::Range(5, 20)), old, old});
  timeSpawn = 0;
}

}  // namespace rw
