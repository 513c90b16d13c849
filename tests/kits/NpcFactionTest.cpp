// NPCs of different factions fight each other through their damage components; kills among
// them are no kills of the player's.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/physics/PhysicsRuntime.h"
#include "platform/Navigation.h"
#include "platform/Npc.h"
#include "support/TestSupport.h"

namespace rw {
namespace {

class NpcFactionTest : public ::testing::Test {
 protected:
  test::TestWorld tw;
  PhysicsRuntime runtime{tw.world};
  GameObject* player = nullptr;
  int reports = 0;
  std::function<void()> savedReport;

  void SetUp() override {
    savedReport = NpcHealth::reportKill;
    NpcHealth::reportKill = [this] { ++reports; };
    GameObject& floor = tw.world.CreateObject("Floor");
    floor.GetTransform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().size = {60, 1, 60};
    // Far off and unhunted: only rivals are in reach.
    player = &tw.world.CreateObject("Player");
    player->SetTag("Player");
    player->GetTransform().SetPosition({0, 1, 28});
    player->AddComponent<CapsuleCollider>();
  }
  void TearDown() override { NpcHealth::reportKill = savedReport; }

  NpcBrain& Npc(Vec3 at, int faction, float yaw) {
    GameObject& go = tw.world.CreateObject("Zombie");
    go.GetTransform().SetPosition(at);
    go.GetTransform().SetEulerAngles({0, yaw, 0});
    go.AddComponent<CapsuleCollider>().center = {0, 1, 0};
    go.AddComponent<NavMeshAgent>().radius = 0.4f;
    NpcBrain& b = go.AddComponent<NpcBrain>();
    b.faction = faction;
    b.sightRange = 12;
    b.attackInterval = 0.5f;
    b.attackDamage = 25;
    go.AddComponent<NpcHealth>().hitPoints = 100;
    return b;
  }
  static float Hp(NpcBrain& b) { return b.GetComponent<NpcHealth>()->hitPoints; }
};

TEST_F(NpcFactionTest, RivalsFightToTheDeathAndTheirKillIsNotReported) {
  NpcBrain& a = Npc({-5, 0, -20}, 0, 90);
  NpcBrain& b = Npc({5, 0, -20}, 1, -90);
  b.attackDamage = 5;  // the weaker side
  tw.Frames(35);  // each looks around twice a second
  EXPECT_EQ(a.state, NpcState::Chase);
  EXPECT_EQ(a.target.Get(), &b.Owner());
  EXPECT_EQ(b.target.Get(), &a.Owner());
  for (int i = 0; i < 60 * 20 && !b.IsDead(); ++i) tw.world.Frame();
  ASSERT_TRUE(b.IsDead());
  EXPECT_TRUE(b.killedByNpc);
  EXPECT_EQ(a.npcKills, 1);
  EXPECT_LT(Hp(a), 100.0f);  // it was struck back
  EXPECT_EQ(reports, 0);
  // Its rival gone, the winner turns on the player.
  tw.Frames(40);
  EXPECT_EQ(a.target.Get(), player);
  // A shot of the player's still reports.
  a.GetComponent<NpcHealth>()->ApplyDamage(1000, {0, 1, 0}, {0, 0, 1}, false);
  EXPECT_FALSE(a.killedByNpc);
  EXPECT_EQ(reports, 1);
}

TEST_F(NpcFactionTest, OneFactionLeavesItsOwnAlone) {
  NpcBrain& a = Npc({-1, 0, -20}, 2, 90);
  NpcBrain& b = Npc({1, 0, -20}, 2, -90);
  tw.Frames(120);
  EXPECT_EQ(a.state, NpcState::Idle);
  EXPECT_EQ(b.state, NpcState::Idle);
  EXPECT_EQ(Hp(a), 100.0f);
  EXPECT_EQ(Hp(b), 100.0f);
}

TEST_F(NpcFactionTest, ASquadInASceneWithNoAgentsStillGetsAMeshToSpawnOn) {
  // No template: nothing is made, and no attempt is made every frame.
  GameObject& s = tw.world.CreateObject("Squad");
  NpcSquad& squad = s.AddComponent<NpcSquad>();
  tw.Frames(60);
  EXPECT_TRUE(Navigation::HasMesh());
  EXPECT_EQ(squad.spawned, 0);
  EXPECT_GT(squad.nextSpawn, 2.0f);
}

}  // namespace
}  // namespace rw
