#include "platform/Physics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/drive/DriveFixtures.h"
#include "engine/drive/Driver.h"
#include "engine/physics/PhysicsSystem.h"
#include "platform/Log.h"
#include "platform/Objects.h"
#include "platform/Time.h"
#include "progress/RegisterGameTypes.h"

namespace rw {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Writes down every physics event it hears, with the frame it came in.
class Recorder : public Behaviour {
 public:
  std::vector<std::string> events;
  void OnTriggerEntry(Collider& other) override {
    events.push_back(Stamp() + "enter " + other.Owner().Name() + " tag " + other.Owner().Tag());
  }
  void OnTriggerExit(Collider& other) override { events.push_back(Stamp() + "exit " + other.Owner().Name()); }
  void OnCollision(const Collision& c) override { events.push_back(Stamp() + "hit " + c.Object().Name()); }

 private:
  static std::string Stamp() { return std::to_string(Time::FrameCount()) + ": "; }
};

// Records what each fixed step saw and moves its controller, if any, at the fixed step.
class FixedMover : public Behaviour {
 public:
  PhysicsSystem* physics = nullptr;
  Vec3 speed{0, 0, 0};
  std::vector<float> deltas;
  std::vector<long long> physicsStepsBefore;
  void OnFixedStep() override {
    deltas.push_back(Time::Delta());
    if (physics) physicsStepsBefore.push_back(physics->StepCount());
    if (auto* cc = GetComponent<CharacterController>()) cc->Move(speed * Time::Delta());
  }
};

struct Types {
  Types() { RegisterAllTypes(); }
};

class PhysicsTest : public ::testing::Test {
 protected:
  Types types_;
  World world;
  PhysicsSystem& physics = world.Install<PhysicsSystem>();

  GameObject& Box(const std::string& name, Vec3 position, Vec3 size, bool trigger = false) {
    GameObject& go = world.CreateObject(name);
    go.GetTransform().SetPosition(position);
    auto& box = go.AddComponent<BoxCollider>();
    box.size = size;
    box.isTrigger = trigger;
    return go;
  }
  // A kinematic sphere, moved by the test between frames.
  GameObject& Mover(const std::string& name, Vec3 position) {
    GameObject& go = world.CreateObject(name);
    go.GetTransform().SetPosition(position);
    go.AddComponent<SphereCollider>().radius = 0.5f;
    go.AddComponent<Rigidbody>().isKinematic = true;
    return go;
  }
  GameObject& Controller(const std::string& name, Vec3 position) {
    GameObject& go = world.CreateObject(name);
    go.GetTransform().SetPosition(position);
    auto& cc = go.AddComponent<CharacterController>();
    cc.center = {0, 1, 0};
    return go;
  }
};

TEST_F(PhysicsTest, TriggerReportsEachVisitOnceOnBothSides) {
  GameObject& zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
  auto& heard = zone.AddComponent<Recorder>();
  GameObject& mover = Mover("Mover", {-5, 0, 0});
  auto& moverHeard = mover.AddComponent<Recorder>();
  // Through the zone and back again: x from -5 to 5 in steps of 0.4, then back.
  std::vector<float> xs;
  for (int k = 0; k <= 25; ++k) xs.push_back(-5 + 0.4f * static_cast<float>(k));
  for (int k = 25; k >= 0; --k) xs.push_back(-5 + 0.4f * static_cast<float>(k));
  long long first = Time::FrameCount() + 1;
  for (float x : xs) {
    mover.GetTransform().SetPosition({x, 0, 0});
    world.Frame();
  }
  // Overlap starts at x = -1.4 (k = 9) and ends at x = 1.8 (k = 17); on the way back it starts
  // at x = 1.4 (frame 26 + 9) and ends at x = -1.8 (frame 26 + 17).
  auto at = [&](long long i) { return std::to_string(first + i) + ": "; };
  EXPECT_THAT(heard.events, ElementsAre(at(9) + "enter Mover tag Untagged", at(17) + "exit Mover",
                                        at(35) + "enter Mover tag Untagged", at(43) + "exit Mover"));
  EXPECT_THAT(moverHeard.events, ElementsAre(at(9) + "enter Zone tag Untagged", at(17) + "exit Zone",
                                             at(35) + "enter Zone tag Untagged", at(43) + "exit Zone"));
}

TEST_F(PhysicsTest, LeavingByDestroyDeactivateOrDisableEndsTheContact) {
  GameObject& zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
  auto& heard = zone.AddComponent<Recorder>();
  GameObject& a = Mover("A", {0, 0, 0});
  GameObject& b = Mover("B", {0.2f, 0, 0});
  GameObject& c = Mover("C", {-0.2f, 0, 0});
  world.Frame();
  ASSERT_EQ(heard.events.size(), 3u);
  heard.events.clear();

  Destroy(a);
  world.Frame();  // the exit comes when the object goes, at the end of this frame
  b.SetActive(false);
  c.GetComponent<SphereCollider>()->SetEnabled(false);
  std::string f = std::to_string(Time::FrameCount()) + ": ";
  EXPECT_THAT(heard.events, ElementsAre(f + "exit A", f + "exit B", f + "exit C"));

  // Nothing more while they stay away; coming back is a new entry.
  world.Frame();
  EXPECT_EQ(heard.events.size(), 3u);
  b.SetActive(true);
  world.Frame();
  ASSERT_EQ(heard.events.size(), 4u);
  EXPECT_EQ(heard.events.back(), std::to_string(Time::FrameCount()) + ": enter B tag Untagged");
}

// A zone behaviour in the game's style: it compares the other object's tag.
class TagZone : public Behaviour {
 public:
  std::vector<std::string> seen;
  void OnTriggerEntry(Collider& other) override {
    if (other.Owner().CompareTag("Player")) seen.push_back(other.Owner().Name());
  }
};

TEST_F(PhysicsTest, ZoneSeesTheTagOfWhatWalksIn) {
  GameObject& zone = Box("Exit", {0, 1, 5}, {4, 2, 2}, true);
  auto& tagZone = zone.AddComponent<TagZone>();
  GameObject& player = Controller("Player", {0, 0, 0});
  player.SetTag("Player");
  GameObject& zombie = Controller("Zombie", {3, 0, 0});
  auto* pc = player.GetComponent<CharacterController>();
  auto* zc = zombie.GetComponent<CharacterController>();
  for (int i = 0; i < 40; ++i) {
    pc->Move({0, 0, 0.25f});
    zc->Move({0, 0, 0.25f});  // passes beside the zone, touching nothing
    world.Frame();
  }
  EXPECT_THAT(tagZone.seen, ElementsAre("Player"));
}

TEST_F(PhysicsTest, ControllerLandsSlidesAlongAWallAndReportsGround) {
  Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
  Box("Wall", {3, 2, 0}, {1, 4, 40});  // its face at x = 2.5
  GameObject& player = Controller("Player", {0, 3, 0});
  auto& cc = *player.GetComponent<CharacterController>();
  world.Frame();

  int frames = 0;
  while (!cc.IsGrounded() && frames < 100) {
    cc.Move({0, -0.2f, 0});
    ++frames;
  }
  ASSERT_TRUE(cc.IsGrounded());
  EXPECT_EQ(frames, 15);  // 3 units down at 0.2 a move
  EXPECT_NEAR(player.GetTransform().Position().y, 0, 0.01f);
  EXPECT_EQ(cc.Flags(), kCollidedBelow);

  // Diagonally into the wall: x stops at the wall, z keeps going.
  int flags = 0;
  for (int i = 0; i < 20; ++i) flags = cc.Move({0.3f, -0.1f, 0.3f});
  Vec3 p = player.GetTransform().Position();
  EXPECT_NEAR(p.x, 2.0f, 0.01f);
  EXPECT_NEAR(p.z, 6.0f, 0.01f);
  EXPECT_NEAR(p.y, 0, 0.01f);
  EXPECT_EQ(flags, kCollidedSides | kCollidedBelow);
  EXPECT_TRUE(cc.IsGrounded());

  // Off the edge of the floor: no ground under it any more.
  player.GetTransform().SetPosition({0, 0.005f, 19.8f});
  cc.Move({0, -0.01f, 1});
  EXPECT_FALSE(cc.IsGrounded());
}

TEST_F(PhysicsTest, FixedStepRunsBeforeEachSubStepWithTheFixedStepAsDelta) {
  struct Case {
    double frame;
    float scale;
    int frames;
    double fixedStep;
    int maxSubSteps;
    int expected;
  };
  const Case cases[] = {
      {1.0 / 60, 1, 1, 1.0 / 60, 8, 1},   // one frame, one step
      {0.05, 1, 1, 1.0 / 60, 8, 3},       // a long frame catches up
      {1.0 / 120, 1, 4, 1.0 / 60, 8, 2},  // a fast display steps every other frame
      {1.0 / 60, 0.5f, 4, 1.0 / 60, 8, 2},
      {1.0 / 60, 0, 5, 1.0 / 60, 8, 0},   // stopped time: no fixed step at all
      {0.1, 1, 1, 1.0 / 120, 4, 4},       // beyond the cap the rest is dropped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "frame " << c.frame << " scale " << c.scale << " step " << c.fixedStep);
    World w;
    PhysicsSystem& ps = w.Install<PhysicsSystem>();
    ps.SetFixedStep(c.fixedStep, c.maxSubSteps);
    auto& probe = w.CreateObject("Probe").AddComponent<FixedMover>();
    probe.physics = &ps;
    w.Frame(1.0 / 60);  // starts it (and takes one step)
    probe.deltas.clear();
    probe.physicsStepsBefore.clear();
    const long long before = ps.StepCount();
    Time::SetScale(c.scale);
    for (int i = 0; i < c.frames; ++i) w.Frame(c.frame);
    ASSERT_EQ(probe.deltas.size(), static_cast<std::size_t>(c.expected));
    EXPECT_EQ(ps.StepCount(), before + c.expected);
    for (int i = 0; i < c.expected; ++i) {
      EXPECT_FLOAT_EQ(probe.deltas[i], static_cast<float>(c.fixedStep));
      EXPECT_EQ(probe.physicsStepsBefore[i], before + i);  // the hook comes before its physics step
    }
    EXPECT_GE(Time::FixedFraction(), 0.0f);
    EXPECT_LE(Time::FixedFraction(), 1.0f);
  }
}

TEST_F(PhysicsTest, ControllerKeepsGroundWhenStillAndTakesVelocityFromItsStep) {
  Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
  GameObject& player = Controller("Player", {0, 0.005f, 0});
  auto& cc = *player.GetComponent<CharacterController>();
  world.Frame();
  cc.Move({0, -0.1f, 0});
  ASSERT_TRUE(cc.IsGrounded());

  for (Vec3 still : {Vec3(0), Vec3(0, 0, cc.minMoveDistance * 0.5f)}) {
    EXPECT_EQ(cc.Move(still), kCollidedNone);
    EXPECT_TRUE(cc.IsGrounded());
    EXPECT_EQ(cc.Flags(), kCollidedBelow);
    EXPECT_EQ(cc.Velocity(), Vec3(0));
  }

  // Moved at the fixed step inside a frame three steps long: its speed is the step's, not
  // the move over the whole frame.
  auto& mover = player.AddComponent<FixedMover>();
  mover.speed = {0, -1, 3};
  world.Frame();  // starts the mover
  world.Frame(0.05);
  EXPECT_EQ(mover.deltas.size(), 4u);
  EXPECT_NEAR(cc.Velocity().z, 3.0f, 1e-3f);
  EXPECT_TRUE(cc.IsGrounded());
}

TEST_F(PhysicsTest, MovingThingsAreDrawnBetweenSubStepsAndSimulatedOnThem) {
  // A body in flight and a controller walked at the fixed step, both 0.1 along z a sub-step,
  // on a display twice as fast as the fixed step.
  GameObject& ball = world.CreateObject("Ball");
  ball.AddComponent<SphereCollider>();
  auto& rb = ball.AddComponent<Rigidbody>();
  rb.useGravity = false;
  rb.velocity = {0, 0, 6};
  GameObject& walker = Controller("Walker", {10, 0, 0});
  walker.AddComponent<FixedMover>().speed = {0, 0, 6};
  GameObject& eye = world.CreateObject("Eye");
  eye.GetTransform().SetParent(&ball.GetTransform(), false);
  eye.GetTransform().SetLocalPosition({0, 1, 0});
  world.Frame();
  world.Frame();

  for (GameObject* go : {&ball, &walker}) {
    SCOPED_TRACE(go->Name());
    const Transform& t = go->GetTransform();
    const float z = t.Position().z;
    world.Frame(1.0 / 120);  // no sub-step: drawn halfway between the last two
    EXPECT_NEAR(t.Position().z, z, 1e-6f);
    EXPECT_NEAR(t.RenderMatrix()[3][2], z - 0.05f, 1e-3f);
    world.Frame(1.0 / 120);  // one sub-step, nothing past it: drawn at the one before
    EXPECT_NEAR(t.Position().z, z + 0.1f, 1e-3f);
    EXPECT_NEAR(t.RenderMatrix()[3][2], z, 1e-3f);
  }
  // What rides on a body is drawn with it.
  world.Frame(1.0 / 120);
  EXPECT_NEAR(eye.GetTransform().RenderMatrix()[3][2], ball.GetTransform().RenderMatrix()[3][2], 1e-5f);
  EXPECT_NEAR(eye.GetTransform().RenderMatrix()[3][1], 1, 1e-5f);
  // Put somewhere by a behaviour: drawn there, at once.
  ball.GetTransform().SetPosition({0, 0, -20});
  EXPECT_EQ(ball.GetTransform().RenderMatrix(), ball.GetTransform().LocalToWorld());
  world.Frame(1.0 / 120);
  world.Frame(1.0 / 120);
  EXPECT_LT(ball.GetTransform().RenderMatrix()[3][2], -19.8f);
}

TEST_F(PhysicsTest, ControllerClimbsAStepButNotAHigherOne) {
  Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
  Box("Step", {0, 0.1f, 5}, {4, 0.2f, 6});  // 0.2 high, below the 0.3 step offset
  Box("Ledge", {10, 0.5f, 5}, {4, 1, 6});   // 1 high
  GameObject& low = Controller("Low", {0, 0.01f, 0});
  GameObject& high = Controller("High", {10, 0.01f, 0});
  for (int i = 0; i < 40; ++i) {
    low.GetComponent<CharacterController>()->Move({0, -0.05f, 0.1f});
    high.GetComponent<CharacterController>()->Move({0, -0.05f, 0.1f});
  }
  EXPECT_NEAR(low.GetTransform().Position().y, 0.2f, 0.01f);
  EXPECT_GT(low.GetTransform().Position().z, 3.0f);
  EXPECT_NEAR(high.GetTransform().Position().y, 0, 0.01f);
  EXPECT_NEAR(high.GetTransform().Position().z, 1.5f, 0.01f);  // stopped by the ledge's face
}

TEST_F(PhysicsTest, RayHitsTerrainAndFallsThroughItsHole) {
  GameObject& go = world.CreateObject("Ground");
  auto& terrain = go.AddComponent<Terrain>();
  terrain.size = {10, 5, 10};
  terrain.resolution = 11;
  terrain.heights = List<float>(121, 0.4f);
  terrain.holes = {5 * 10 + 5};  // the cell from (5, 5) to (6, 6)
  ASSERT_EQ(Terrain::ActiveTerrain(), &terrain);

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({2.5f, 10, 2.5f}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider.Get(), &terrain);
  EXPECT_NEAR(hit.point.y, 2, 1e-4f);
  EXPECT_NEAR(hit.distance, 8, 1e-4f);
  EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
  EXPECT_FLOAT_EQ(terrain.HeightAt(2.5f, 2.5f), 2);

  EXPECT_FALSE(Physics::Raycast({5.5f, 10, 5.5f}, {0, -1, 0}, hit));
  EXPECT_TRUE(terrain.IsHole(5.5f, 5.5f));
  // Just beside the hole there is ground again; a limited ray stops short of it.
  EXPECT_TRUE(Physics::Raycast({6.5f, 10, 5.5f}, {0, -1, 0}, hit));
  EXPECT_FALSE(Physics::Raycast({6.5f, 10, 5.5f}, {0, -1, 0}, hit, 7.9f));

  go.SetActive(false);
  EXPECT_EQ(Terrain::ActiveTerrain(), nullptr);
  EXPECT_FALSE(Physics::Raycast({2.5f, 10, 2.5f}, {0, -1, 0}, hit));
}

TEST_F(PhysicsTest, DefaultRaycastLayersSkipIgnoreRaycast) {
  Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
  GameObject& hidden = Box("Hidden", {0, 2, 0}, {1, 1, 1});
  hidden.SetLayer(layers::kIgnoreRaycast);
  GameObject& other = Box("Other", {3, 2, 0}, {1, 1, 1});
  other.SetLayer(8);

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.Object()->Name(), "Floor");
  ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, Physics::kInfinity, kAllLayers));
  EXPECT_EQ(hit.Object()->Name(), "Hidden");
  ASSERT_TRUE(Physics::Raycast({3, 5, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.Object()->Name(), "Other");
  ASSERT_TRUE(Physics::Raycast({3, 5, 0}, {0, -1, 0}, hit, Physics::kInfinity, kDefaultRaycastLayers & ~LayerBit(8)));
  EXPECT_EQ(hit.Object()->Name(), "Floor");

  auto all = Physics::RaycastAll({0, 5, 0}, {0, -1, 0}, Physics::kInfinity, kAllLayers);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].Object()->Name(), "Hidden");
  EXPECT_EQ(all[1].Object()->Name(), "Floor");
}

TEST_F(PhysicsTest, RaysIgnoreWhatTheyStartInsideAndTriggersUnlessAsked) {
  Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
  Box("Zone", {0, 3, 0}, {2, 2, 2}, true);
  GameObject& player = Controller("Player", {0, 0.005f, 0});
  world.Frame();

  // The enemy's ground probe: from the controller's bounds centre, 0.2 down.
  Vec3 centre = player.GetComponent<CharacterController>()->GetBounds().center;
  EXPECT_NEAR(centre.y, 1.005f, 1e-4f);
  EXPECT_FALSE(Physics::Raycast(centre, {0, -1, 0}, 0.2f));
  EXPECT_TRUE(Physics::Raycast(centre, {0, -1, 0}, 1.1f));

  RaycastHit hit;
  Box("Crate", {5, 1, 0}, {2, 2, 2});
  GameObject& ball = world.CreateObject("Ball");
  ball.GetTransform().SetPosition({-5, 1, 0});
  ball.AddComponent<SphereCollider>().radius = 1;
  for (Vec3 from : {Vec3(5, 1.5f, 0), Vec3(-5, 1.5f, 0)}) {
    ASSERT_TRUE(Physics::Raycast(from, {0, -1, 0}, hit));
    EXPECT_EQ(hit.Object()->Name(), "Floor");
    EXPECT_NEAR(hit.distance, 1.5f, 1e-4f);
  }

  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.Object()->Name(), "Player");
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, Physics::kInfinity, kAllLayers, QueryTriggers::Collide));
  EXPECT_EQ(hit.Object()->Name(), "Zone");
  EXPECT_EQ(Physics::Pick({0, 10, 0}, {0, -1, 0})->Owner().Name(), "Zone");
  EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, 0, 0}));
}

TEST_F(PhysicsTest, CollidersFollowTheirObjectsAtTheNextStep) {
  GameObject& box = Box("Box", {0, 0, 0}, {1, 1, 1});
  EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}));
  box.GetTransform().SetPosition({4, 0, 0});
  world.Frame();
  EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({4, 5, 0}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, 0.5f, 1e-4f);
  // A size written by a behaviour counts too.
  box.GetComponent<BoxCollider>()->size = {1, 3, 1};
  Physics::SyncTransforms();
  ASSERT_TRUE(Physics::Raycast({4, 5, 0}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, 1.5f, 1e-4f);
  EXPECT_THAT(Physics::OverlapSphere({4, 1.2f, 0.9f}, 0.5f), ElementsAre(box.GetComponent<BoxCollider>()));
  EXPECT_THAT(Physics::OverlapSphere({4, 1.2f, 1.1f}, 0.5f), IsEmpty());

  // A collider on a child follows its parent; a still one's new size is seen at the next step.
  GameObject& base = world.CreateObject("Base");
  GameObject& part = Box("Part", {0, 0, 0}, {1, 1, 1});
  part.GetTransform().SetParent(&base.GetTransform(), false);
  part.GetTransform().SetLocalPosition({0, 0, 10});
  world.Frame();
  EXPECT_TRUE(Physics::Raycast({0, 5, 10}, {0, -1, 0}));
  base.GetTransform().SetPosition({0, 0, 5});
  world.Frame();
  EXPECT_FALSE(Physics::Raycast({0, 5, 10}, {0, -1, 0}));
  EXPECT_TRUE(Physics::Raycast({0, 5, 15}, {0, -1, 0}));
  box.GetComponent<BoxCollider>()->size = {1, 1, 1};
  world.Frame();
  ASSERT_TRUE(Physics::Raycast({4, 5, 0}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, 0.5f, 1e-4f);

  // Written through the registry, as scene files and drive scripts do, or turned into a
  // trigger, which rays pass by.
  Component& comp = *box.GetComponent<BoxCollider>();
  const FieldDesc* size = comp.Type()->FindField("size");
  ASSERT_NE(size, nullptr);
  EXPECT_EQ(size->Write(&comp, Tuple{3, {1, 5, 1, 0}}), "");
  EXPECT_EQ(size->Read(&comp), Value(Tuple{3, {1, 5, 1, 0}}));
  world.Frame();
  ASSERT_TRUE(Physics::Raycast({4, 5, 0}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, 2.5f, 1e-4f);
  EXPECT_EQ(comp.Type()->FindField("isTrigger")->Write(&comp, true), "");
  world.Frame();
  EXPECT_FALSE(Physics::Raycast({4, 5, 0}, {0, -1, 0}));
}

// Enough chains for the sync to look ahead over several entries; half the colliders change
// chains and their old ones are destroyed, so what the sync remembered of a chain is stale.
TEST_F(PhysicsTest, CollidersOnDeepChainsFollowWhenTheirChainsChange) {
  constexpr int kChains = 16;
  std::vector<GameObject*> roots, leaves;
  for (int i = 0; i < kChains; ++i) {
    GameObject* at = &world.CreateObject("Root" + std::to_string(i));
    at->GetTransform().SetPosition({i * 3.0f, 0, 0});
    roots.push_back(at);
    for (int d = 0; d < 4; ++d) {
      GameObject& next = world.CreateObject("Part");
      next.GetTransform().SetParent(&at->GetTransform(), false);
      next.GetTransform().SetLocalPosition({0, 0.25f, 0});
      at = &next;
    }
    at->AddComponent<SphereCollider>().radius = 0.4f;
    leaves.push_back(at);
  }
  world.Frame();
  RaycastHit hit;
  for (int i = 0; i < kChains; ++i) {
    ASSERT_TRUE(Physics::Raycast({i * 3.0f, 5, 0}, {0, -1, 0}, hit)) << i;
    EXPECT_NEAR(hit.point.y, 1.4f, 1e-4f);
  }
  std::vector<GameObject*> newRoots;
  for (int i = 0; i < kChains; i += 2) {
    GameObject& root = world.CreateObject("NewRoot");
    root.GetTransform().SetPosition({i * 3.0f, 0, 20});
    leaves[i]->GetTransform().SetParent(&root.GetTransform(), false);
    leaves[i]->GetTransform().SetLocalPosition({0, 2, 0});
    Destroy(*roots[i]);
    newRoots.push_back(&root);
  }
  world.Frame();
  // Every chain moves: the new ones and the old ones still standing.
  for (GameObject* r : newRoots) r->GetTransform().Translate({0, 0, 10}, Space::World);
  for (int i = 1; i < kChains; i += 2) roots[i]->GetTransform().Translate({0, 0, 5}, Space::World);
  world.Frame();
  for (int i = 0; i < kChains; ++i) {
    const float z = i % 2 ? 5.0f : 30.0f, top = i % 2 ? 1.4f : 2.4f;
    ASSERT_TRUE(Physics::Raycast({i * 3.0f, 5, z}, {0, -1, 0}, hit)) << i;
    EXPECT_NEAR(hit.point.y, top, 1e-4f) << i;
    EXPECT_EQ(hit.collider, leaves[i]->GetComponent<SphereCollider>());
    EXPECT_FALSE(Physics::Raycast({i * 3.0f, 5, 0}, {0, -1, 0})) << i;
  }
}

TEST_F(PhysicsTest, NothingStepsWhileTimeIsStopped) {
  Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
  GameObject& ball = world.CreateObject("Ball");
  ball.GetTransform().SetPosition({0, 5, 0});
  ball.AddComponent<SphereCollider>();
  ball.AddComponent<Rigidbody>();
  GameObject& zone = Box("Zone", {5, 0, 0}, {2, 2, 2}, true);
  auto& heard = zone.AddComponent<Recorder>();
  GameObject& mover = Mover("Mover", {-5, 0, 0});

  world.Frame();
  long long steps = physics.StepCount();
  float y = ball.GetTransform().Position().y;
  EXPECT_LT(y, 5.0f);
  Time::SetScale(0);
  world.Frame();  // the new scale applies from this frame's step
  mover.GetTransform().SetPosition({5, 0, 0});
  for (int i = 0; i < 10; ++i) world.Frame();
  EXPECT_EQ(physics.StepCount(), steps);
  EXPECT_EQ(ball.GetTransform().Position().y, y);
  EXPECT_THAT(heard.events, IsEmpty());

  Time::SetScale(1);
  world.Frame();
  EXPECT_EQ(physics.StepCount(), steps + 1);
  EXPECT_LT(ball.GetTransform().Position().y, y);
  EXPECT_EQ(heard.events.size(), 1u);
}

TEST_F(PhysicsTest, FallingBodyLandsAndReportsOneCollision) {
  GameObject& floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
  auto& floorHeard = floor.AddComponent<Recorder>();
  GameObject& crate = world.CreateObject("Crate");
  crate.GetTransform().SetPosition({0, 3, 0});
  crate.AddComponent<BoxCollider>();
  auto& rb = crate.AddComponent<Rigidbody>();
  auto& crateHeard = crate.AddComponent<Recorder>();
  for (int i = 0; i < 180; ++i) world.Frame();
  EXPECT_NEAR(crate.GetTransform().Position().y, 0.5f, 0.02f);
  EXPECT_NEAR(rb.velocity.y, 0, 0.05f);
  ASSERT_EQ(floorHeard.events.size(), 1u);
  EXPECT_THAT(floorHeard.events[0], ::testing::EndsWith("hit Crate"));
  ASSERT_EQ(crateHeard.events.size(), 1u);
  EXPECT_THAT(crateHeard.events[0], ::testing::EndsWith("hit Floor"));

  // A velocity written by a behaviour is taken up at the next step.
  rb.velocity = {0, 5, 0};
  world.Frame();
  EXPECT_GT(crate.GetTransform().Position().y, 0.55f);
}

// Still colliders are kept out of the step's walks over moving things: resting, waking and
// hitting must not notice.
TEST_F(PhysicsTest, RestingBodiesSleepAndWakeWhenHitOrWhenWhatHoldsThemMoves) {
  GameObject& floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
  GameObject& crate = world.CreateObject("Crate");
  crate.GetTransform().SetPosition({0, 0.6f, 0});
  crate.AddComponent<BoxCollider>();
  auto& rb = crate.AddComponent<Rigidbody>();
  auto settle = [&] {
    for (int i = 0; i < 400 && !rb.IsSleeping(); ++i) world.Frame();
  };
  settle();
  ASSERT_TRUE(rb.IsSleeping());
  EXPECT_NEAR(crate.GetTransform().Position().y, 0.5f, 0.02f);

  // Hit from the side by a ball in flight.
  GameObject& ball = world.CreateObject("Ball");
  ball.GetTransform().SetPosition({-3, 0.5f, 0});
  ball.AddComponent<SphereCollider>().radius = 0.4f;
  auto& ballBody = ball.AddComponent<Rigidbody>();
  ballBody.useGravity = false;
  ballBody.velocity = {8, 0, 0};
  for (int i = 0; i < 30; ++i) world.Frame();
  EXPECT_GT(crate.GetTransform().Position().x, 0.05f);
  Destroy(ball);
  settle();
  ASSERT_TRUE(rb.IsSleeping());

  // The floor taken away from under it: it falls.
  const float y = crate.GetTransform().Position().y;
  floor.GetTransform().SetPosition({40, -0.5f, 0});
  for (int i = 0; i < 30; ++i) world.Frame();
  EXPECT_FALSE(rb.IsSleeping());
  EXPECT_LT(crate.GetTransform().Position().y, y - 0.5f);

  // The moved floor holds what falls on it where it is now, and rays find it there.
  GameObject& other = world.CreateObject("Other");
  other.GetTransform().SetPosition({40, 3, 0});
  other.AddComponent<SphereCollider>().radius = 0.5f;
  auto& otherBody = other.AddComponent<Rigidbody>();
  for (int i = 0; i < 180; ++i) world.Frame();
  EXPECT_NEAR(other.GetTransform().Position().y, 0.5f, 0.03f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({44, 5, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider.Get(), floor.GetComponent<BoxCollider>());
  EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 4.0f));

  // A sleeper that goes while time stands still, between two moves of what it lay on.
  for (int i = 0; i < 400 && !otherBody.IsSleeping(); ++i) world.Frame();
  ASSERT_TRUE(otherBody.IsSleeping());
  Time::SetScale(0);
  floor.GetTransform().SetPosition({40, -0.5f, 0.01f});
  world.Frame();
  Destroy(other);
  world.Frame();
  floor.GetTransform().SetPosition({40, -0.5f, 0});
  world.Frame();
  Time::SetScale(1);
  EXPECT_TRUE(Physics::Raycast({44, 5, 0}, {0, -1, 0}));
}

TEST_F(PhysicsTest, IgnoredLayersNeitherCollideNorTrigger) {
  Physics::IgnoreLayerCollision(9, 10);
  GameObject& zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
  zone.SetLayer(9);
  auto& heard = zone.AddComponent<Recorder>();
  GameObject& mover = Mover("Mover", {0, 0, 0});
  mover.SetLayer(10);
  world.Frame();
  EXPECT_THAT(heard.events, IsEmpty());
  Physics::IgnoreLayerCollision(9, 10, false);
  mover.GetTransform().SetPosition({0.1f, 0, 0});
  world.Frame();
  EXPECT_EQ(heard.events.size(), 1u);
}

TEST_F(PhysicsTest, BrokenNumbersFromBehavioursLeaveTheWorldWorking) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
  Box("Odd", {2, 1, 0}, {nan, 1, 1});
  GameObject& lost = Box("Lost", {4, 1, 0}, {1, 1, 1});
  GameObject& ball = world.CreateObject("Ball");
  ball.AddComponent<SphereCollider>();
  auto& rb = ball.AddComponent<Rigidbody>();
  GameObject& player = Controller("Player", {-2, 0, 0});
  world.Frame();
  lost.GetTransform().SetPosition({nan, 0, 0});
  rb.AddForce({nan, 0, 0});
  rb.velocity = {0, nan, 0};
  player.GetComponent<CharacterController>()->Move({nan, 0, 1});
  world.Frame();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({-4, 5, 3}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.Object()->Name(), "Floor");
  EXPECT_TRUE(std::isfinite(ball.GetTransform().Position().y));
  EXPECT_TRUE(std::isfinite(player.GetTransform().Position().x));
}

TEST_F(PhysicsTest, ScriptedEventsRunTheSameDispatch) {
  GameObject& zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
  auto& heard = zone.AddComponent<Recorder>();
  GameObject& player = Controller("Player", {50, 0, 0});
  player.SetTag("Player");
  auto& playerHeard = player.AddComponent<Recorder>();
  physics.DispatchTriggerEntry(*zone.GetComponent<Collider>(), *player.GetComponent<Collider>());
  physics.DispatchCollision(*zone.GetComponent<Collider>(), *player.GetComponent<Collider>());
  std::string f = std::to_string(Time::FrameCount()) + ": ";
  EXPECT_THAT(heard.events, ElementsAre(f + "enter Player tag Player", f + "hit Player"));
  EXPECT_THAT(playerHeard.events, ElementsAre(f + "enter Zone tag Untagged", f + "hit Zone"));
  // Physics does not mistake the scripted entry for a real one: no exit follows.
  world.Frame();
  EXPECT_EQ(heard.events.size(), 2u);
}

// Writes what it hears to the game log, for drive scripts.
class PhysicsProbe : public Behaviour {
 public:
  void OnTriggerEntry(Collider& other) override {
    Log::Write(Owner().Name() + ": enter " + other.Owner().Name() + " (" + other.Owner().Tag() + ")");
  }
  void OnTriggerExit(Collider& other) override { Log::Write(Owner().Name() + ": exit " + other.Owner().Name()); }
  void OnCollision(const Collision& c) override { Log::Write(Owner().Name() + ": hit " + c.Object().Name()); }
};

class PhysicsDriveTest : public PhysicsTest {
 protected:
  PhysicsDriveTest() {
    RegisterDriveLanguage(Registry::Get());
    if (!Registry::Get().Find("PhysicsProbe")) Registry::Get().Add<PhysicsProbe>("PhysicsProbe");
  }
  int Run(const std::string& script) {
    Driver driver(world, DriveSetup{std::string(ROTWATCH_TEST_DIR) + "/fixtures/physics/script.drive", [this] {
                                      world.Frame();
                                      return true;
                                    },
                                    &out});
    return driver.Run("load Zones.json\n" + script);
  }
  std::ostringstream out;
};

TEST_F(PhysicsDriveTest, TriggerAndCollideRunTheRealDispatch) {
  const char* script = R"drive(
trigger enter Zone Player
expect log "Zone: enter Player (Player)"
expect log "Player: enter Zone (Untagged)"
trigger exit Zone Player
expect log "Zone: exit Player"
expect log "Player: exit Zone"
collide Zone Crate
expect log "Zone: hit Crate"
expect log "Crate: hit Zone"
# and a real entry: the player walks into the zone
set PhysicsProbe@Player.position (0, 0, 5)
expect logcount "Zone: enter Player (Player)" == 1
frames 1
expect logcount "Zone: enter Player (Player)" == 2
)drive";
  EXPECT_EQ(Run(script), 0) << out.str();
}

TEST_F(PhysicsDriveTest, BadLinesAndMissingPiecesAreReported) {
  struct Case {
    const char* line;
    int status;
    const char* says;
  };
  for (const Case& c : {Case{"trigger inside Zone Player", 2, "enter or exit"},
                        Case{"trigger enter Zone", 2, "usage: trigger"},
                        Case{"collide Zone", 2, "usage: collide"},
                        Case{"trigger enter Nobody Player", 1, "no object named \"Nobody\""},
                        Case{"trigger enter Zone Sign", 1, "\"Sign\" has no enabled collider"},
                        Case{"trigger enter Crate Player", 1, "neither \"Crate\" nor \"Player\""}}) {
    out.str("");
    EXPECT_EQ(Run(c.line), c.status) << c.line;
    EXPECT_THAT(out.str(), ::testing::HasSubstr(c.says)) << c.line;
  }
}

}  // namespace
}  // namespace rw

namespace rw {
namespace {

TEST_F(PhysicsTest, RaysHitCapsulesFromTheSideAndFromAbove) {
  GameObject& zombie = world.CreateObject("Zombie");
  zombie.GetTransform().SetPosition({0, 1, 5});
  auto& capsule = zombie.AddComponent<CapsuleCollider>();
  capsule.radius = 0.4f;
  capsule.height = 2;
  world.Frame();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.Object()->Name(), "Zombie");
  EXPECT_NEAR(hit.distance, 4.6f, 1e-3f);
  ASSERT_TRUE(Physics::Raycast({0, 10, 5}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f);
  EXPECT_EQ(Physics::Pick({0, 1.5f, 0}, {0, 0, 1}), &capsule);
}

}  // namespace
}  // namespace rw

namespace rw {
namespace {

class JointTest : public PhysicsTest {
 protected:
  GameObject& Body(const std::string& name, Vec3 position, Vec3 size, Transform* parent = nullptr) {
    GameObject& go = world.CreateObject(name);
    if (parent) go.GetTransform().SetParent(parent, false);
    go.GetTransform().SetPosition(position);
    go.AddComponent<BoxCollider>().size = size;
    go.AddComponent<Rigidbody>();
    return go;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame();
  }
};

TEST_F(JointTest, ABodyHangsFromAWorldPointWithinItsHingeLimits) {
  // A rod held at one end, level to start: it swings down until its limit stops it.
  GameObject& rod = Body("Rod", {1, 5, 0}, {2, 0.2f, 0.2f});
  auto& hinge = rod.AddComponent<Joint>();
  hinge.kind = Joint::Kind::Hinge;
  hinge.anchor = {-1, 0, 0};
  hinge.axis = {0, 0, 1};
  hinge.lowLimit = -20;
  hinge.highLimit = 20;
  EXPECT_FALSE(hinge.Connected());  // made at the next step, once the body is in the world
  Frames(180);
  EXPECT_TRUE(hinge.Connected());
  const Transform& t = rod.GetTransform();
  const Vec3 pivot = t.TransformPoint({-1, 0, 0});
  EXPECT_NEAR(glm::length(pivot - Vec3(0, 5, 0)), 0, 0.05f);
  const Vec3 along = t.Rotation() * Vec3(1, 0, 0);
  const float below = std::asin(-along.y) * 180 / 3.14159265f;
  EXPECT_GT(below, 10);
  EXPECT_LT(below, 23);  // the limit, with the solver's give
  EXPECT_NEAR(along.z, 0, 0.01f);  // only about its axis

  // Without its joint it falls.
  Destroy(hinge);
  Frames(60);
  EXPECT_LT(t.Position().y, 3);
}

TEST_F(JointTest, JoinedBodiesFallTogetherAndPartWhenEitherGoes) {
  Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
  // The lower body is a child of the upper one in the hierarchy, as a model's limbs are, and
  // joins the world first: writing the upper one back must not drag the lower one off.
  GameObject& upper = world.CreateObject("Upper");
  upper.GetTransform().SetPosition({0, 3, 0});
  GameObject& lower = Body("Lower", {0, 2, 0}, {0.3f, 1.1f, 0.3f}, &upper.GetTransform());
  upper.AddComponent<BoxCollider>().size = {0.6f, 1, 0.4f};
  auto& upperBody = upper.AddComponent<Rigidbody>();
  upperBody.mass = 4;
  auto& knee = lower.AddComponent<Joint>();
  knee.connectedBody = &upperBody;
  knee.anchor = {0, 0.5f, 0};  // the top of the lower body: the bottom of the upper one
  knee.swingLimit = 30;
  // Overlapping where they meet: only the joint stops them flying apart.
  upper.GetComponent<Rigidbody>()->AddForce({3, 0, 0}, Rigidbody::ForceMode::Impulse);
  Frames(240);
  ASSERT_TRUE(knee.Connected());
  const Vec3 onLower = lower.GetTransform().TransformPoint({0, 0.5f, 0});
  const Vec3 onUpper = upper.GetTransform().TransformPoint({0, -0.5f, 0});
  EXPECT_NEAR(glm::length(onLower - onUpper), 0, 0.06f);
  EXPECT_LT(upper.GetTransform().Position().y, 1.2f);  // down on the floor
  EXPECT_GT(lower.GetTransform().Position().y, 0.1f);
  EXPECT_GT(upper.GetTransform().Position().x, 0.2f);  // pushed, and the lower one came along
  EXPECT_GT(lower.GetTransform().Position().x, 0.1f);

  // The upper body goes: the joint parts at once and the next steps run without it.
  Destroy(*upper.GetComponent<Rigidbody>());
  Frames(1);
  EXPECT_FALSE(knee.Connected());
  Frames(30);
  // Back again: the joint is made anew.
  knee.connectedBody = &upper.AddComponent<Rigidbody>();
  Frames(2);
  EXPECT_TRUE(knee.Connected());
  // Destroying the object takes its body, collider and joint, and the child's, with it.
  Destroy(upper);
  Frames(2);
  EXPECT_EQ(world.FindByName("Lower"), nullptr);
  EXPECT_TRUE(physics.Colliders().size() == 1u);  // the floor
}

TEST_F(JointTest, AJointWaitsForItsBodiesAndIgnoresItself) {
  GameObject& a = Body("A", {0, 5, 0}, {1, 1, 1});
  auto& self = a.AddComponent<Joint>();
  self.connectedBody = a.GetComponent<Rigidbody>();
  GameObject& b = world.CreateObject("B");
  b.GetTransform().SetPosition({0, 6, 0});
  auto& toLater = b.AddComponent<Joint>();  // no body on its object yet
  toLater.kind = Joint::Kind::Point;
  toLater.connectedBody = a.GetComponent<Rigidbody>();
  Frames(2);
  EXPECT_FALSE(self.Connected());
  EXPECT_FALSE(toLater.Connected());
  b.AddComponent<SphereCollider>();
  b.AddComponent<Rigidbody>();
  Frames(1);
  EXPECT_TRUE(toLater.Connected());
  Frames(60);
  EXPECT_NEAR(glm::length(b.GetTransform().Position() - a.GetTransform().Position()), 1, 0.05f);
}

// A scene played twice from its load plays the same: nothing of the last scene's physics world
// (its trees, pairs or step counts) carries into the next.
TEST_F(PhysicsTest, ASceneLoadedAgainPlaysTheSameToTheBit) {
  const std::string file = std::string(ROTWATCH_TEST_DIR) + "/fixtures/physics/Tumble.json";
  auto play = [&] {
    EXPECT_TRUE(world.LoadNow(file));
    for (int i = 0; i < 150; ++i) world.Frame();
    std::vector<float> poses;
    for (GameObject* go : world.FindAllWithTag("Untagged")) {
      if (!go->GetComponent<Rigidbody>()) continue;
      const Vec3 p = go->GetTransform().Position();
      const Quat q = go->GetTransform().Rotation();
      poses.insert(poses.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    return poses;
  };
  const std::vector<float> first = play();
  ASSERT_EQ(first.size(), 36u * 7);
  // The pile came down: the top layer started 3.9 up.
  float top = 0;
  for (std::size_t i = 1; i < first.size(); i += 7) top = std::max(top, first[i]);
  EXPECT_LT(top, 3.5f);
  EXPECT_EQ(play(), first);
  EXPECT_EQ(play(), first);
}

// A body kept across the load is built again in the new world with the motion it had.
TEST_F(PhysicsTest, ABodyKeptAcrossALoadMovesOnInTheNewWorld) {
  GameObject& ball = world.CreateObject("Ball");
  ball.GetTransform().SetPosition({0, 5, 0});
  ball.AddComponent<SphereCollider>().radius = 0.5f;
  auto& rb = ball.AddComponent<Rigidbody>();
  rb.useGravity = false;
  rb.velocity = {0, 0, 3};
  KeepOnLoad(ball);
  for (int i = 0; i < 10; ++i) world.Frame();
  ASSERT_TRUE(world.LoadNow(std::string(ROTWATCH_TEST_DIR) + "/fixtures/physics/Tumble.json"));
  const float z = ball.GetTransform().Position().z;
  for (int i = 0; i < 60; ++i) world.Frame();
  EXPECT_NEAR(ball.GetTransform().Position().z - z, 3, 0.01f);
  EXPECT_NEAR(rb.velocity.z, 3, 1e-4f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 5, -20}, {0, 0, 1}, hit, 100));
  EXPECT_EQ(hit.Object(), &ball);
}

// A trigger on a falling body's child follows the body although nothing else in the world
// moves: it meets a still box on the way down.
TEST_F(PhysicsTest, ATriggerRidingAFallingBodyMeetsWhatItFallsPast) {
  Box("Ledge", {3, 2, 0}, {1, 1, 1});
  GameObject& body = world.CreateObject("Body");
  body.GetTransform().SetPosition({0, 10, 0});
  body.AddComponent<SphereCollider>().radius = 0.5f;
  body.AddComponent<Rigidbody>();
  GameObject& rider = world.CreateObject("Rider");
  rider.GetTransform().SetParent(&body.GetTransform(), false);
  rider.GetTransform().SetLocalPosition({3, 0, 0});
  auto& zone = rider.AddComponent<SphereCollider>();
  zone.radius = 0.5f;
  zone.isTrigger = true;
  auto& heard = rider.AddComponent<Recorder>();
  for (int i = 0; i < 120; ++i) world.Frame();
  ASSERT_LT(body.GetTransform().Position().y, 0);
  ASSERT_EQ(heard.events.size(), 2u);
  EXPECT_THAT(heard.events[0], ::testing::EndsWith("enter Ledge tag Untagged"));
  EXPECT_THAT(heard.events[1], ::testing::EndsWith("exit Ledge"));
}

}  // namespace
}  // namespace rw
