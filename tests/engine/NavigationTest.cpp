#include "platform/Navigation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/PhysicsRuntime.h"
#include "platform/Time.h"
#include "progress/RegisterGameTypes.h"

namespace rw {
namespace {

struct Types {
  Types() { RegisterAllTypes(); }
};

// A 30 x 30 floor split by a wall 16 long (x from -8 to 8), 1 thick, at z = 0.
class NavigationTest : public ::testing::Test {
 protected:
  Types types_;
  World world;
  PhysicsRuntime runtime{world};

  void Box(const std::string& name, Vec3 position, Vec3 size) {
    GameObject& go = world.CreateObject(name);
    go.GetTransform().SetPosition(position);
    go.AddComponent<BoxCollider>().size = size;
  }
  void Level() {
    Box("Floor", {0, -0.5f, 0}, {30, 1, 30});
    Box("Wall", {0, 1.5f, 0}, {16, 3, 1});
  }
  NavMeshAgent& Agent(const std::string& name, Vec3 position) {
    GameObject& go = world.CreateObject(name);
    go.GetTransform().SetPosition(position);
    // Its own collider moves with it and must not cut the mesh.
    go.AddComponent<CapsuleCollider>().center = {0, 1, 0};
    return go.AddComponent<NavMeshAgent>();
  }
};

// How far a point stands from the wall's footprint.
float FromWall(Vec3 p) {
  float dx = std::max(0.0f, std::fabs(p.x) - 8), dz = std::max(0.0f, std::fabs(p.z) - 0.5f);
  return std::sqrt(dx * dx + dz * dz);
}

TEST_F(NavigationTest, AgentWalksAroundTheWallToItsDestination) {
  Level();
  NavMeshAgent& agent = Agent("Zombie", {0, 0, -5});
  EXPECT_TRUE(agent.SetDestination({0, 0, 5}));  // waits for the bake at the first step
  EXPECT_TRUE(agent.PathPending());
  world.Frame();
  ASSERT_TRUE(Navigation::HasMesh());

  float widest = 0;
  double arrivedAt = -1;
  for (int frame = 0; frame < 60 * 20 && arrivedAt < 0; ++frame) {
    world.Frame();
    Vec3 p = agent.GetTransform().Position();
    widest = std::max(widest, std::fabs(p.x));
    // The mesh keeps an agent's radius from walls, to within a cell.
    ASSERT_GT(FromWall(p), agent.radius - 0.25f) << "frame " << frame << " at " << p.x << ", " << p.z;
    if (frame == 60 * 3) {
      EXPECT_GT(agent.RemainingDistance(), 1.0f);  // still on its way after 3 s
    }
    if (!agent.PathPending() && agent.HasPath() && agent.RemainingDistance() < 0.1f) arrivedAt = Time::SinceSceneLoad();
  }
  ASSERT_GT(arrivedAt, 0) << "never arrived";
  // Around the wall is about 20 units at 3.5 units a second.
  EXPECT_GT(arrivedAt, 5.0);
  EXPECT_LT(arrivedAt, 9.0);
  EXPECT_GT(widest, 8.4f);
  Vec3 p = agent.GetTransform().Position();
  EXPECT_NEAR(p.x, 0, 0.15f);
  EXPECT_NEAR(p.z, 5, 0.15f);
  EXPECT_NEAR(p.y, 0, 0.15f);
}

TEST_F(NavigationTest, PathQueriesGoAroundTheWallAndRefuseOffMeshPoints) {
  Level();
  NavMeshAgent& agent = Agent("Zombie", {0, 0, -5});
  world.Frame();
  std::vector<Vec3> corners;
  ASSERT_TRUE(Navigation::CalculatePath({0, 0, -5}, {0, 0, 5}, corners));
  ASSERT_GE(corners.size(), 3u);
  float length = 0;
  for (std::size_t i = 1; i < corners.size(); ++i) length += glm::length(corners[i] - corners[i - 1]);
  EXPECT_GT(length, 17.0f);
  EXPECT_LT(length, 22.0f);

  Vec3 onMesh;
  EXPECT_TRUE(Navigation::SamplePosition({3, 0.2f, -3}, 0.5f, onMesh));
  EXPECT_FALSE(Navigation::SamplePosition({3, 0, 0}, 0.5f, onMesh));  // inside the wall
  EXPECT_FALSE(agent.SetDestination({100, 0, 100}));
  EXPECT_FALSE(agent.HasPath());
  EXPECT_TRUE(agent.SetDestination({5, 0, -5}));

  // The debug view draws the mesh on the floor and the colliders' wire frames.
  std::vector<Vec3> triangles;
  runtime.Navigation().CollectDebugTriangles(triangles);
  ASSERT_FALSE(triangles.empty());
  EXPECT_EQ(triangles.size() % 3, 0u);
  for (Vec3 v : triangles) ASSERT_TRUE(std::fabs(v.x) <= 15 && std::fabs(v.z) <= 15 && std::fabs(v.y) < 0.5f);
  std::vector<DebugLine> lines;
  runtime.Physics().CollectDebugLines(lines);
  EXPECT_GE(lines.size(), 24u);  // two boxes of 12 edges, and the agent's capsule
}

// Floors stand where their boxes' tops are, not a cell of the bake above them: a walker's feet
// on the ground, on a raised deck, and on a floor whose lowest point is not on a cell boundary.
TEST_F(NavigationTest, AgentsWalkOnTheSurfaceTheyStandOn) {
  struct Case {
    float floorBottom, deckTop;
  };
  for (Case c : {Case{-1, 1.5f}, Case{-0.55f, 0.8f}, Case{-3.07f, 2.2f}}) {
    World w;
    PhysicsRuntime r{w};
    auto box = [&](Vec3 position, Vec3 size) {
      GameObject& go = w.CreateObject("Box");
      go.GetTransform().SetPosition(position);
      go.AddComponent<BoxCollider>().size = size;
    };
    box({0, c.floorBottom / 2, 0}, {30, -c.floorBottom, 30});
    box({8, c.deckTop / 2, 8}, {8, c.deckTop, 8});
    auto agent = [&](Vec3 at) -> NavMeshAgent& {
      GameObject& go = w.CreateObject("Walker");
      go.GetTransform().SetPosition(at);
      return go.AddComponent<NavMeshAgent>();
    };
    NavMeshAgent& ground = agent({-5, 0, -5});
    NavMeshAgent& deck = agent({8, c.deckTop, 8});
    ground.SetDestination({-5, 0, 5});
    deck.SetDestination({9, c.deckTop, 9});
    for (int frame = 0; frame < 60; ++frame) w.Frame();
    EXPECT_NEAR(ground.GetTransform().Position().y, 0, 0.02f) << "floor from " << c.floorBottom;
    EXPECT_NEAR(deck.GetTransform().Position().y, c.deckTop, 0.02f) << "deck at " << c.deckTop;
    EXPECT_LT(ground.GetTransform().Position().z, -2) << "the walker is on its way";
  }
}

TEST_F(NavigationTest, AgentsPassEachOtherWithoutOverlapping) {
  Box("Floor", {0, -0.5f, 0}, {30, 1, 30});
  NavMeshAgent& a = Agent("A", {-5, 0, 0});
  NavMeshAgent& b = Agent("B", {5, 0, 0});
  a.SetDestination({5, 0, 0});
  b.SetDestination({-5, 0, 0});
  float closest = 100;
  for (int frame = 0; frame < 60 * 8; ++frame) {
    world.Frame();
    closest = std::min(closest, glm::length(a.GetTransform().Position() - b.GetTransform().Position()));
  }
  EXPECT_GT(closest, 0.9f);  // two radii of 0.5, with a little give
  EXPECT_NEAR(glm::length(a.GetTransform().Position() - Vec3(5, 0, 0)), 0, 0.2f);
  EXPECT_NEAR(glm::length(b.GetTransform().Position() - Vec3(-5, 0, 0)), 0, 0.2f);
}

TEST_F(NavigationTest, AgentsHoldStillWhileTimeIsStoppedAndFollowTeleports) {
  Box("Floor", {0, -0.5f, 0}, {30, 1, 30});
  NavMeshAgent& agent = Agent("Zombie", {-5, 0, 0});
  agent.SetDestination({5, 0, 0});
  world.Frame();
  world.Frame();
  Time::SetScale(0);
  world.Frame();
  Vec3 held = agent.GetTransform().Position();
  for (int i = 0; i < 30; ++i) world.Frame();
  EXPECT_EQ(agent.GetTransform().Position(), held);
  Time::SetScale(1);
  // A behaviour puts the zombie elsewhere: the agent carries on from there.
  agent.GetTransform().SetPosition({0, 0, 8});
  world.Frame();
  Vec3 p = agent.GetTransform().Position();
  EXPECT_NEAR(p.z, 8, 0.2f);
  for (int i = 0; i < 60 * 6; ++i) world.Frame();
  EXPECT_NEAR(glm::length(agent.GetTransform().Position() - Vec3(5, 0, 0)), 0, 0.2f);
}

// Each agent turns at most its angular speed a frame and ends facing its way: a slow turner
// (under a degree a frame), a usual one and one that turns at once.
TEST_F(NavigationTest, AgentsTurnTowardTheirWayAtTheirAngularSpeed) {
  Level();
  const float speeds[] = {30, 300, 1e5f};
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < 3; ++i) {
    NavMeshAgent& a = Agent("Turner", {12, 0, 3.0f + 3 * i});
    a.angularSpeed = speeds[i];
    a.SetDestination({-12, 0, 3.0f + 3 * i});  // along -x, from facing +z: a quarter turn
    agents.push_back(&a);
  }
  world.Frame();
  std::vector<Quat> before;
  for (NavMeshAgent* a : agents) before.push_back(a->GetTransform().Rotation());
  for (int frame = 0; frame < 240; ++frame) {
    world.Frame();
    for (int i = 0; i < 3; ++i) {
      Quat now = agents[i]->GetTransform().Rotation();
      float step = glm::degrees(2 * std::acos(std::min(1.0f, std::fabs(glm::dot(now, before[i])))));
      ASSERT_LE(step, std::min(180.0f, speeds[i] / 60) + 0.01f) << "agent " << i << " at frame " << frame;
      before[i] = now;
    }
  }
  for (NavMeshAgent* a : agents) {
    Vec3 v = a->Velocity(), f = a->GetTransform().Forward();
    ASSERT_GT(glm::length(Vec3(v.x, 0, v.z)), 1.0f);
    EXPECT_GT(glm::dot(glm::normalize(Vec3(v.x, 0, v.z)), glm::normalize(Vec3(f.x, 0, f.z))), std::cos(glm::radians(2.0f)))
        << "turning at " << a->angularSpeed;
  }
}

TEST_F(NavigationTest, ASpeedChangedOnTheWayTakesEffect) {
  Level();
  NavMeshAgent& a = Agent("Walker", {-12, 0, 5});
  a.speed = 1;
  a.acceleration = 100;
  a.SetDestination({12, 0, 5});
  auto metresIn = [&](int frames) {
    for (int i = 0; i < 30; ++i) world.Frame();  // up to speed first
    float from = a.GetTransform().Position().x;
    for (int i = 0; i < frames; ++i) world.Frame();
    return a.GetTransform().Position().x - from;
  };
  EXPECT_NEAR(metresIn(60), 1, 0.1f);
  a.speed = 3;
  EXPECT_NEAR(metresIn(60), 3, 0.2f);
}

TEST_F(NavigationTest, SceneFileGivesTheBakeSettings) {
  ASSERT_TRUE(world.LoadNow(std::string(ROTWATCH_TEST_DIR) + "/fixtures/nav/WideAgents.json"));
  world.Frame();
  ASSERT_TRUE(Navigation::HasMesh());
  EXPECT_FLOAT_EQ(runtime.Navigation().Settings().agentRadius, 1.5f);
  Vec3 onMesh;
  // One unit from the wall's face is too close for agents 1.5 wide; two units is not.
  EXPECT_FALSE(Navigation::SamplePosition({3, 0, -1.5f}, 0.2f, onMesh));
  EXPECT_TRUE(Navigation::SamplePosition({3, 0, -2.6f}, 0.2f, onMesh));
  auto* agent = world.FindByName("Zombie")->GetComponent<NavMeshAgent>();
  EXPECT_TRUE(agent->IsOnNavMesh());
  EXPECT_FLOAT_EQ(agent->speed, 5);
}

}  // namespace
}  // namespace rw
