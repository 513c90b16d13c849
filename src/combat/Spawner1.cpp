/*
 * Compares the live count and the time since the last placement with their limits, then casts a
 * ray down from above a random point to find the height for the new instance.
 */
#include "combat/Spawner1.h"

#include "platform/Log.h"
#include "platform/Numeric.h"
#include "platform/Random.h"
#include "platform/Render.h"
#include "platform/Time.h"

namespace rw {

void Spawner1::OnStart() {
  if (Renderer* r = GetComponent<Renderer>()) r->SetEnabled(false);
  // Starting the clock here makes the first instance wait for timeSpawn too.
  timetemp = Time::Now();
}

void Spawner1::OnFrame() {
  int live = static_cast<int>(FindAllWithTag(TemplateTag(Objectman)).size());
  double now = Time::Now();
  if (!(live < enemyCount && now > timetemp + timeSpawn)) return;
  timetemp = now;
  int x = Random::Range(num::Sub(0, radiun), radiun);
  int z = Random::Range(num::Sub(0, radiun), radiun);
  Vec3 marker = GetTransform().Position();
  Vec3 probe = marker + Vec3(static_cast<float>(x), marker.y, static_cast<float>(z));
  Instantiate(Objectman, TerrainFloor(probe), Quat(1, 0, 0, 0));
}

Vec3 Spawner1::TerrainFloor(Vec3 position) {
  RaycastHit hit = PositionOnTerrain(position + Vec3(0, 100, 0));
  return {position.x, hit.point.y + 1, position.z};
}

RaycastHit Spawner1::PositionOnTerrain(Vec3 position) {
  RaycastHit result;
  // Without a terrain or a hit this raised start point is returned, and TerrainFloor ends up 101
  // units above its input.
  result.point = position;
  if (!Terrain::ActiveTerrain()) {
    Log::Write("No Terrain");
    return result;
  }
  RaycastHit hit;
  if (Physics::Raycast(position, {0, -1, 0}, hit)) result = hit;
  return result;
}

}  // namespace rw
