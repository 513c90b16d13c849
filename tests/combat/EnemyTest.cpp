// The NPC spawner, the terrain and area spawners, the frame-counting spawner and the wanderer.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "combat/Enemy.h"
#include "combat/EnemySpawner1.h"
#include "combat/NPCSpawner1.h"
#include "combat/Spawner.h"
#include "combat/Spawner1.h"
#include "engine/physics/PhysicsRuntime.h"
#include "platform/Log.h"
#include "platform/Objects.h"
#include "platform/Time.h"
#include "support/TestSupport.h"

namespace rw {
namespace {

class EnemyTest : public ::testing::Test {
 protected:
  test::TestWorld tw;
  PhysicsRuntime runtime{tw.world};
  void SetUp() override {
    ASSERT_TRUE(tw.world.LoadNow(std::string(ROTWATCH_TEST_DIR) + "/fixtures/zombies/Spawners.json"));
  }
  template <class T>
  T& On(std::string_view name) {
    for (auto& go : tw.world.Objects())
      if (go->Name() == name) return *go->GetComponent<T>();
    throw std::runtime_error("no object " + std::string(name));
  }
  int Named(std::string_view name) {
    int n = 0;
    for (auto& go : tw.world.Objects()) n += go->Name() == name && !go->IsDestroying();
    return n;
  }
  void Seconds(double s) { tw.Frames(static_cast<int>(std::lround(s * 60))); }
  // As a hit relay would: guarded, since this scene has no objective list to report to.
  void Kill(NpcBrain& npc) {
    NpcHealth& h = *npc.GetComponent<NpcHealth>();
    tw.world.Guard(h, "ApplyDamage", [&] { h.ApplyDamage(1000, {0, 0, 0}, {0, 0, 0}, false); });
  }
};

TEST_F(EnemyTest, NpcSpawnerSpawnsOnTheFirstFrameThenAtItsDelay) {
  auto& s = On<NPCSpawner1>("Graves");
  s.spawnDelay = 2;
  tw.Frames(1);
  ASSERT_EQ(s.spawnedNpcAmt, 1);
  NpcBrain& ai = *s.Npcs[0];
  EXPECT_TRUE(ai.spawned && ai.huntPlayer);
  EXPECT_FALSE(ai.patrol);
  EXPECT_EQ(ai.firstWaypoint, 2);
  EXPECT_EQ(ai.route->Owner().Name(), "Route");
  EXPECT_EQ(ai.spawnPoint->Owner().Name(), "Graves");
  EXPECT_NEAR(ai.GetTransform().EulerAngles().y, 90, 1e-3);
  Seconds(1.9);
  EXPECT_EQ(s.spawnedNpcAmt, 1);
  Seconds(0.2);
  EXPECT_EQ(s.spawnedNpcAmt, 2);
  Seconds(5);
  EXPECT_EQ(s.spawnedNpcAmt, 2);  // NpcsToSpawn reached for good
  EXPECT_EQ(Named("Walker"), 2);
}

TEST_F(EnemyTest, NpcSpawnerWithNothingToSpawn) {
  auto& s = On<NPCSpawner1>("Graves");
  s.NpcsToSpawn = 0;
  tw.Frames(3);
  EXPECT_EQ(Named("Walker"), 0);
  // A template without an AI is one spawn, not one a frame.
  s.NpcsToSpawn = 3;
  s.spawnDelay = 100;
  Ref<Template> crate = On<Spawner1>("Heap").Objectman;
  s.NPCs = {crate};
  tw.Frames(5);
  EXPECT_EQ(s.spawnedNpcAmt, 1);
  EXPECT_EQ(Named("Crate"), 1);
}

TEST_F(EnemyTest, DeathsUnregisterOnceAndAdvanceTheWave) {
  auto& s = On<NPCSpawner1>("Graves");
  auto& waves = On<WaveManager>("Waves");
  s.spawnDelay = 0;
  tw.Frames(3);
  ASSERT_EQ(s.Npcs.Count(), 2);
  Ref<NpcBrain> first = s.Npcs[0];
  Kill(*first);
  EXPECT_EQ(s.Npcs.Count(), 1);
  EXPECT_EQ(waves.killedCount, 1);
  s.UnregisterSpawnedNPC(first);  // again: nothing
  NpcBrain& stranger = tw.world.CreateObject("Stranger").AddComponent<NpcBrain>();
  s.UnregisterSpawnedNPC(&stranger);  // not spawned here: nothing
  EXPECT_EQ(s.Npcs.Count(), 1);
  EXPECT_EQ(waves.killedCount, 1);
  // A disabled wave manager: the NPC is still forgotten, nothing is counted.
  waves.SetEnabled(false);
  Kill(*s.Npcs[0]);
  EXPECT_EQ(s.Npcs.Count(), 0);
  EXPECT_EQ(waves.killedCount, 1);
  EXPECT_EQ(waves.wave, 0);
  waves.SetEnabled(true);
  waves.killedCount = 1;
  s.Npcs.push_back(first);
  s.UnregisterSpawnedNPC(first);
  EXPECT_EQ(waves.wave, 1);  // the next wave began on the spawner
  EXPECT_EQ(waves.killedCount, 0);
}

TEST_F(EnemyTest, TerrainSpawnerCountsEveryTaggedObjectAndFallsBackWithoutTerrain) {
  auto& s = On<Spawner1>("Heap");
  tw.Frames(1);
  EXPECT_FALSE(s.GetComponent<Renderer>()->Enabled());
  Seconds(1.1);
  ASSERT_EQ(Named("Crate"), 1);
  // No terrain: 101 above the probe, whose height is twice the marker's.
  GameObject* crate = FindWithTag("Crate");
  EXPECT_EQ(crate->GetTransform().Position(), Vec3(5, 105, 5));
  EXPECT_EQ(crate->GetTransform().Rotation(), Quat(1, 0, 0, 0));
  Instantiate(s.Objectman, {0, 0, 0}, Quat(1, 0, 0, 0));  // someone else's crate holds it back
  Seconds(3);
  EXPECT_EQ(Named("Crate"), 2);
}

TEST_F(EnemyTest, TerrainSpawnerLandsOnTheTerrain) {
  GameObject& t = tw.world.CreateObject("Ground");
  t.GetTransform().SetPosition({-30, 0, -30});
  auto& terrain = t.AddComponent<Terrain>();
  terrain.size = {60, 0, 60};
  auto& s = On<Spawner1>("Heap");
  s.radiun = 5;
  Seconds(1.2);
  Vec3 p = FindWithTag("Crate")->GetTransform().Position();
  EXPECT_NEAR(p.y, 1, 1e-4);
  EXPECT_GE(p.x, 0);
  EXPECT_LE(p.x, 9);  // offsets from -5 to 4
}

TEST_F(EnemyTest, AreaSpawnerWakesStrictlyInsideItsRadiusAndKeepsToItsLimit) {
  auto& a = On<EnemySpawner1>("Area");
  On<Spawner1>("Heap").SetEnabled(false);
  GameObject* player = FindWithTag("Player");
  Vec3 marker = a.GetTransform().Position();
  player->GetTransform().SetPosition(marker + Vec3(0.9f, 0, 0));  // exactly at the radius
  Seconds(2);
  EXPECT_FALSE(a.OnActive);
  EXPECT_EQ(Named("Crate"), 0);
  player->GetTransform().SetPosition(marker + Vec3(0.5f, 0, 0));
  tw.Frames(1);  // asleep longer than TimeSpawn: spawns at once
  EXPECT_TRUE(a.OnActive);
  ASSERT_EQ(Named("Crate"), 1);
  Vec3 p = FindWithTag("Crate")->GetTransform().Position();
  EXPECT_EQ(p.x, marker.x);  // scale x 0.9: half of it truncates to 0
  EXPECT_NEAR(p.y, 0, 1e-3);  // on the floor below
  EXPECT_LE(std::fabs(p.z - marker.z), 3);
  Seconds(5);
  EXPECT_EQ(Named("Crate"), 2);  // MaxObject
  Destroy(*FindWithTag("Crate"));
  Seconds(1.1);
  EXPECT_EQ(Named("Crate"), 2);
}

TEST_F(EnemyTest, FrameSpawnerDoesNothingUntilGivenATemplate) {
  auto& s = On<Spawner>("Dropper");
  On<Spawner1>("Heap").SetEnabled(false);
  tw.Frames(30);
  EXPECT_EQ(Named("Rock"), 0);
  s.Objectman = On<Spawner1>("Heap").Objectman;
  s.enemyCount = 1;
  tw.Frames(9);
  EXPECT_EQ(Named("Crate"), 0);
  tw.Frames(1);  // the tenth frame (timeSpawnMax below 1)
  ASSERT_EQ(Named("Crate"), 1);
  Transform& c = FindWithTag("Crate")->GetTransform();
  EXPECT_EQ(c.Position(), Vec3(0, 20, 20));
  EXPECT_GE(c.LocalScale().x, 5);
  EXPECT_LT(c.LocalScale().x, 20);
  EXPECT_EQ(c.LocalScale().y, 1);
  tw.Frames(30);
  EXPECT_EQ(Named("Crate"), 1);
}

TEST_F(EnemyTest, WandererRunsToItsPointThenDecidesAtRandom) {
  auto& e = On<Enemy>("Wanderer");
  Vec3 start = e.GetTransform().Position();
  tw.Frames(30);
  Vec3 p = e.GetTransform().Position();
  EXPECT_GT(p.z - start.z, 0.5f);  // running toward the scene's point
  EXPECT_NEAR(p.x, start.x, 0.2f);
  EXPECT_LT(e.fallvelocity, 0);     // the first frame was airborne: kept from then on
  float kept = e.fallvelocity;
  tw.Frames(10);
  EXPECT_EQ(e.fallvelocity, kept);  // grounded frames add nothing
  EXPECT_NEAR(p.y, start.y, 0.15f);
  tw.Frames(15);                    // timethink ran out: a random point and state
  EXPECT_GE(e.timethink, 100 - 10);
  EXPECT_GE(e.targetPosition.x, -200);
  EXPECT_LT(e.targetPosition.x, 200);
  e.state = 1;
  Quat before = e.GetTransform().Rotation();
  Vec3 at = e.GetTransform().Position();
  tw.Frames(5);
  EXPECT_EQ(e.moveDirection.x, 0);  // idle stops at once
  EXPECT_NEAR(e.GetTransform().Position().x, at.x, 1e-3);
  EXPECT_NE(e.GetTransform().Rotation(), before);  // still turning toward its point
}

TEST_F(EnemyTest, WandererFallsUnderItsOwnGravityAndLandsKeepingItsVerticalSpeed) {
  auto& e = On<Enemy>("Wanderer");
  e.GetTransform().SetPosition({100, 30, 100});
  e.targetPosition = {100, 0, 500};
  e.timethink = 100000;
  const float dt = 1.0f / 60;
  tw.Frames(10);
  float v = e.fallvelocity, y = e.GetTransform().Position().y;
  tw.Frames(1);
  // 90 x GravityMult a second on the direction, times Speed on the way: 270 units/s^2.
  EXPECT_NEAR(e.fallvelocity - v, -90 * dt, 1e-4f);
  EXPECT_NEAR(e.GetTransform().Position().y - y, v * e.Speed * dt, 1e-3f);
  tw.Frames(60);
  ASSERT_TRUE(e.isGrounded);
  const float landed = e.fallvelocity;
  EXPECT_LT(landed, -30);
  const Vec3 at = e.GetTransform().Position();
  tw.Frames(60);
  EXPECT_EQ(e.fallvelocity, landed);  // never reset on the ground
  EXPECT_NEAR(e.GetTransform().Position().y, at.y, 1e-3f);  // the controller holds it up
  EXPECT_NEAR(e.GetTransform().Position().z - at.z, 3, 0.05f);  // and it still runs at Speed
}

TEST_F(EnemyTest, AMissingPieceEndsTheStepAndTheNextFrameTriesAgain) {
  // A wanderer without its clips turns toward its point but does not move.
  auto& e = On<Enemy>("Wanderer");
  Destroy(*e.GetComponent<Animation>());
  e.targetPosition = {130, 0, 100};
  const Vec3 at = e.GetTransform().Position();
  const Quat facing = e.GetTransform().Rotation();
  // Spawners with nothing to draw from create nothing, and start once they have a template.
  auto& area = On<EnemySpawner1>("Area");
  area.PlayerEnter = false;
  Ref<Template> crate = area.Objectman[0];
  area.Objectman.clear();
  On<Spawner1>("Heap").SetEnabled(false);
  auto& graves = On<NPCSpawner1>("Graves");
  Ref<Template> walker = graves.NPCs[0];
  graves.NPCs.clear();
  Seconds(2);
  EXPECT_EQ(e.GetTransform().Position(), at);
  EXPECT_NE(e.GetTransform().Rotation(), facing);
  EXPECT_EQ(Named("Crate"), 0);
  EXPECT_EQ(Named("Walker"), 0);
  EXPECT_EQ(graves.spawnedNpcAmt, 0);
  area.Objectman.push_back(crate);
  graves.NPCs.push_back(walker);
  tw.Frames(1);
  EXPECT_EQ(Named("Crate"), 1);
  EXPECT_EQ(Named("Walker"), 1);
}

}  // namespace
}  // namespace rw
