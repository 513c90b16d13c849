// The NPC AI on the navigation mesh: hunting around a wall, sight, hearing, giving up, crowding.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/PhysicsRuntime.h"
#include "platform/Animation.h"
#include "platform/Navigation.h"
#include "platform/Npc.h"
#include "platform/Objects.h"
#include "platform/Shooting.h"
#include "support/TestSupport.h"

namespace rw {
namespace {

// A 40 x 40 floor with a wall 16 long at z = 0 between the NPCs and the player.
class NpcBrainTest : public ::testing::Test {
 protected:
  test::TestWorld tw;
  PhysicsRuntime runtime{tw.world};
  GameObject* player = nullptr;

  void SetUp() override {
    Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    Box("Wall", {0, 1.5f, 0}, {16, 3, 1});
    player = &tw.world.CreateObject("Player");
    player->SetTag("Player");
    player->GetTransform().SetPosition({0, 1, 6});
    player->AddComponent<CapsuleCollider>();
  }
  void Box(const std::string& name, Vec3 position, Vec3 size) {
    GameObject& go = tw.world.CreateObject(name);
    go.GetTransform().SetPosition(position);
    go.AddComponent<BoxCollider>().size = size;
  }
  NpcBrain& Npc(Vec3 at, bool hunt, float yaw = 0) {
    GameObject& go = tw.world.CreateObject("Zombie");
    go.GetTransform().SetPosition(at);
    go.GetTransform().SetEulerAngles({0, yaw, 0});
    go.AddComponent<CapsuleCollider>().center = {0, 1, 0};
    go.AddComponent<NavMeshAgent>().radius = 0.4f;
    NpcBrain& b = go.AddComponent<NpcBrain>();
    b.huntPlayer = hunt;
    return b;
  }
  void Seconds(double s) { tw.Frames(static_cast<int>(s * 60)); }
};

float Flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

TEST_F(NpcBrainTest, HunterComesAroundTheWallAndAttacksAtItsInterval) {
  NpcBrain& b = Npc({0, 0, -6}, true);
  b.attackInterval = 1;
  float widest = 0;
  for (int i = 0; i < 60 * 12 && b.state != NpcState::Attack; ++i) {
    tw.world.Frame();
    Vec3 p = b.GetTransform().Position();
    widest = std::max(widest, std::fabs(p.x));
    ASSERT_FALSE(std::fabs(p.x) < 8 && std::fabs(p.z) < 0.5f) << "inside the wall at frame " << i;
  }
  ASSERT_EQ(b.state, NpcState::Attack);
  EXPECT_GT(widest, 8.0f);
  EXPECT_LE(Flat(b.GetTransform().Position(), player->GetTransform().Position()), b.attackRange + 0.1f);
  EXPECT_EQ(b.blows, 0);  // the wind-up comes first
  Seconds(b.attackDelay + 0.05);
  EXPECT_EQ(b.blows, 1);
  Seconds(2);
  EXPECT_EQ(b.blows, 3);
  // The player steps away: the chase resumes.
  player->GetTransform().SetPosition({12, 1, 12});
  tw.Frames(2);
  EXPECT_EQ(b.state, NpcState::Chase);
}

TEST_F(NpcBrainTest, SeesOnlyInItsConeAndNotThroughWalls) {
  NpcBrain& behind = Npc({0, 0, -6}, false);        // faces +z, the wall between
  NpcBrain& turned = Npc({12, 0, 6}, false, 90);    // open ground, facing away (+x)
  NpcBrain& facing = Npc({-12, 0, 6}, false, 90);   // open ground, facing the player
  tw.Frames(10);
  EXPECT_EQ(behind.state, NpcState::Idle);
  EXPECT_EQ(turned.state, NpcState::Idle);
  EXPECT_EQ(facing.state, NpcState::Chase);
}

TEST_F(NpcBrainTest, HearsAGunshotWithinItsRadiusThenGivesUpAndGoesHome) {
  NpcBrain& near = Npc({0, 0, -6}, false);
  NpcBrain& far = Npc({0, 0, -18}, false);
  near.giveUpTime = 2;
  tw.Frames(2);
  NpcBrain::ReportNoise({0, 1, 6}, 15);
  EXPECT_EQ(near.state, NpcState::Chase);
  EXPECT_EQ(far.state, NpcState::Idle);
  // The player slips away behind the wall, out of sight.
  player->GetTransform().SetPosition({0, 1, 19});
  Seconds(6);
  EXPECT_NE(near.state, NpcState::Chase);
  Seconds(8);
  EXPECT_LT(Flat(near.GetTransform().Position(), near.home), 1.0f);
}

TEST_F(NpcBrainTest, APlayersGunshotBringsTheNpcsWithinItsNoise) {
  NpcBrain& near = Npc({0, 0, -6}, false);
  NpcBrain& far = Npc({0, 0, -18}, false);
  GameObject& rifle = tw.world.CreateObject("Rifle");
  rifle.GetTransform().SetParent(&player->GetTransform(), false);
  Gun& gun = rifle.AddComponent<Gun>();
  gun.noiseRadius = 15;
  tw.Frames(2);
  // Fired away from them, over the wall: heard, not seen.
  ASSERT_TRUE(gun.Fire({0, 1.6f, 6}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}));
  EXPECT_EQ(near.state, NpcState::Chase);
  EXPECT_EQ(far.state, NpcState::Idle);
  // A silenced gun alerts nobody.
  gun.noiseRadius = 0;
  tw.Frames(30);
  ASSERT_TRUE(gun.Fire({0, 1.6f, 6}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}));
  EXPECT_EQ(far.state, NpcState::Idle);
}

TEST_F(NpcBrainTest, ACrowdSurroundsThePlayerWithoutOverlapping) {
  std::vector<NpcBrain*> crowd;
  for (int i = 0; i < 12; ++i) crowd.push_back(&Npc({-6.0f + i, 0, -10}, true));
  Seconds(15);
  int attacking = 0;
  for (size_t i = 0; i < crowd.size(); ++i) {
    attacking += crowd[i]->state == NpcState::Attack;
    for (size_t j = i + 1; j < crowd.size(); ++j)
      EXPECT_GT(Flat(crowd[i]->GetTransform().Position(), crowd[j]->GetTransform().Position()), 0.5f) << i << " " << j;
  }
  EXPECT_GE(attacking, 3);
}

// However hard the ones behind press, and even when the player walks into them, no attacker
// comes inside the player's capsule plus its own body: the camera is never inside a zombie.
TEST_F(NpcBrainTest, ACrowdOfAttackersKeepsItsDistanceFromThePlayer) {
  std::vector<NpcBrain*> crowd;
  for (int i = 0; i < 12; ++i) crowd.push_back(&Npc({-6.0f + i, 0, 16.0f + (i % 3)}, true));
  float nearest = 1e9f;
  auto track = [&] {
    for (NpcBrain* b : crowd) nearest = std::min(nearest, Flat(b->GetTransform().Position(), player->GetTransform().Position()));
  };
  for (int f = 0; f < 60 * 10; ++f) {
    tw.world.Frame();
    track();
  }
  int attacking = 0;
  for (NpcBrain* b : crowd) attacking += b->state == NpcState::Attack;
  EXPECT_GE(attacking, 3);
  // The player presses on into the crowd at a walk.
  for (int f = 0; f < 60 * 3; ++f) {
    player->GetTransform().SetPosition(player->GetTransform().Position() + Vec3(0, 0, 0.03f));
    tw.world.Frame();
    track();
  }
  EXPECT_GE(nearest, crowd[0]->keepOff - 0.05f);
  EXPECT_GT(crowd[0]->keepOff, 1.0f);
}

// The player backs a zombie against the wall: it is held off along the mesh, so it ends up
// squeezed aside or against the wall's face, never inside it.
TEST_F(NpcBrainTest, AZombiePinnedAgainstAWallByThePlayerStaysOutOfTheWall) {
  player->GetTransform().SetPosition({0, 1, 3.5f});
  NpcBrain& b = Npc({0, 0, 2.2f}, true);
  Seconds(1);
  float deepest = 1e9f;
  for (int f = 0; f < 60 * 3; ++f) {
    Vec3 p = player->GetTransform().Position();
    if (p.z > 1.1f) player->GetTransform().SetPosition(p - Vec3(0, 0, 0.03f));
    tw.world.Frame();
    Vec3 z = b.GetTransform().Position();
    if (std::fabs(z.x) < 8.4f) deepest = std::min(deepest, z.z);
  }
  // The wall's face is at z = 0.5 and the zombie is 0.4 wide.
  EXPECT_GE(deepest, 0.5f + 0.3f);
}

TEST_F(NpcBrainTest, PatrolsItsRouteFromTheFirstWaypoint) {
  GameObject& r = tw.world.CreateObject("Route");
  WaypointRoute& route = r.AddComponent<WaypointRoute>();
  for (Vec3 p : {Vec3(-14, 0, -14), Vec3(14, 0, -14), Vec3(14, 0, -4)}) {
    GameObject& w = tw.world.CreateObject("Point");
    w.GetTransform().SetPosition(p);
    route.points.push_back(&w.GetTransform());
  }
  player->SetActive(false);
  NpcBrain& b = Npc({0, 0, -14}, false);
  b.route = &route;
  b.firstWaypoint = 1;
  Seconds(1);
  EXPECT_EQ(b.state, NpcState::Patrol);
  Seconds(14);
  EXPECT_EQ(b.waypoint, 2);  // reached 1, then on to 2
}

// The clips play on whichever model is shown: one hidden, another shown, one's animation gone.
TEST_F(NpcBrainTest, ItsClipsPlayOnWhicheverModelIsShown) {
  NpcBrain& b = Npc({0, 0, -6}, true);
  auto model = [&](const char* name) -> Animation& {
    GameObject& m = tw.world.CreateObject(name);
    m.GetTransform().SetParent(&b.GetTransform(), false);
    Animation& a = m.AddComponent<Animation>();
    for (const char* clip : {"idle", "walk", "run"}) {
      AnimClip c;
      c.name = clip;
      c.length = 1;
      c.wrapMode = WrapMode::Loop;
      a.clips.push_back(c);
    }
    return a;
  };
  Animation& first = model("First");
  Animation& second = model("Second");
  second.Owner().SetActive(false);
  Seconds(0.5);
  EXPECT_TRUE(first.IsPlaying("run"));
  first.Owner().SetActive(false);
  second.Owner().SetActive(true);
  Seconds(0.5);
  EXPECT_TRUE(second.IsPlaying("run"));
  // Gone within the frame: the brain looks again rather than play on what is going.
  Destroy(second);
  first.Owner().SetActive(true);
  first.Stop();
  Seconds(0.5);
  EXPECT_TRUE(first.IsPlaying("run"));
}

}  // namespace
}  // namespace rw
