// The NPC damage component: bar, log lines, the one kill report per death, the two deaths.
#include <cmath>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/Minimap.h"
#include "platform/Npc.h"
#include "platform/Objects.h"
#include "platform/Render.h"
#include "platform/Shooting.h"
#include "engine/physics/PhysicsRuntime.h"
#include "support/TestSupport.h"

namespace rw {
namespace {

using ::testing::ElementsAre;

class NpcHealthTest : public ::testing::Test {
 protected:
  test::TestWorld tw;
  int kills = 0;
  void SetUp() override { NpcHealth::reportKill = [this] { ++kills; }; }
  void TearDown() override { NpcHealth::reportKill = nullptr; }

  GameObject& Child(GameObject& parent, const char* name) {
    GameObject& go = tw.world.CreateObject(name);
    go.GetTransform().SetParent(&parent.GetTransform(), false);
    return go;
  }
  // A zombie as the scenes make it: model at child 0, health bar at child 1 with its filling at 1.
  NpcHealth& Zombie(bool withBar = true) {
    GameObject& z = tw.world.CreateObject("Zombie");
    Child(z, "Model");
    if (withBar) {
      GameObject& hb = Child(z, "HealthBar");
      Child(hb, "Back");
      Child(hb, "Fill").GetTransform().SetLocalScale({0.5f, 1, 1});
    }
    return z.AddComponent<NpcHealth>();
  }
  void Hit(NpcHealth& h, float damage, bool sneak = false) {
    tw.world.Guard(h, "ApplyDamage", [&] { h.ApplyDamage(damage, {0, 1, 0}, {0, 0, 5}, sneak); });
  }
};

TEST_F(NpcHealthTest, FindsItsBarAndScalesItToHitPointsOver200) {
  NpcHealth& h = Zombie();
  ASSERT_TRUE(h.bar);
  EXPECT_EQ(h.HealthImage->Name(), "HealthBar");
  EXPECT_EQ(h.bar->Name(), "Fill");
  EXPECT_EQ(h.bar->GetTransform().LocalScale().x, 0.5f);  // the scene's scale until the first hit
  h.hitPoints = 200;
  Hit(h, 50);
  EXPECT_FLOAT_EQ(h.bar->GetTransform().LocalScale().x, 0.75f);
  h.hitPoints = 300;
  Hit(h, 10);
  EXPECT_FLOAT_EQ(h.bar->GetTransform().LocalScale().x, 1.45f);
  EXPECT_THAT(tw.Lines(), ElementsAre("False", "Enemy Health 150", "Enemy Health 290"));
}

TEST_F(NpcHealthTest, SneakAttackMultipliesBy32AndLeavesTheBar) {
  NpcHealth& h = Zombie();
  h.hitPoints = 100;
  Hit(h, 1, true);
  EXPECT_FLOAT_EQ(h.hitPoints, 68);
  EXPECT_EQ(h.bar->GetTransform().LocalScale().x, 0.5f);
  Hit(h, 3, true);  // 96 > 68: lethal
  EXPECT_EQ(h.hitPoints, 0);
  EXPECT_EQ(kills, 1);
}

TEST_F(NpcHealthTest, PlainDeathReportsOnceAndSwapsTheBody) {
  NpcHealth& h = Zombie();
  h.hitPoints = 30;
  Hit(h, 50);
  Hit(h, 50);
  tw.Frames(1);
  Hit(h, 50);
  EXPECT_EQ(h.hitPoints, 0);
  EXPECT_EQ(kills, 1);
  EXPECT_EQ(h.bar->GetTransform().LocalScale().x, 0.5f);  // a plain death leaves the bar
  EXPECT_THAT(tw.Lines(), ElementsAre("False", "Enemy killedddddd", "zombie dead", "zombie dead2222"));
}

TEST_F(NpcHealthTest, WithoutABarTheHitsStillCount) {
  NpcHealth& h = Zombie(false);
  EXPECT_FALSE(h.bar);
  EXPECT_THAT(tw.Lines(), ElementsAre());  // creation stopped before its log line
  h.hitPoints = 20;
  Hit(h, 5);
  Hit(h, 15);
  EXPECT_EQ(kills, 1);
}

TEST_F(NpcHealthTest, RagdollDeathCollapsesTheBarAndSwitchesTheMarkerOff) {
  NpcHealth& h = Zombie();
  GameObject& z = h.Owner();
  auto& marker = z.AddComponent<MinimapMarker>();
  for (const char* bone : {"Hips", "Spine"}) {
    auto& rb = Child(z, bone).AddComponent<Rigidbody>();
    rb.isKinematic = true;
    h.ragdollBones.push_back(&rb);
  }
  h.hitPoints = 10;
  Hit(h, 25);
  EXPECT_TRUE(h.ragdollActive);
  EXPECT_EQ(h.bar->GetTransform().LocalScale().x, 0);
  EXPECT_FALSE(h.HealthImage->ActiveSelf());
  EXPECT_FALSE(marker.Enabled());
  EXPECT_FALSE(h.ragdollBones[0]->isKinematic);
  EXPECT_EQ(kills, 1);
  EXPECT_THAT(tw.Lines(), ElementsAre("False", "Enemy Killed"));
}

// A zombie with a two-limb model (hips and spine) over a floor, as the templates describe one.
class NpcRagdollTest : public NpcHealthTest {
 protected:
  PhysicsRuntime runtime{tw.world};
  void SetUp() override {
    NpcHealthTest::SetUp();
    GameObject& floor = tw.world.CreateObject("Floor");
    floor.GetTransform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().size = {20, 1, 20};
  }
  NpcHealth& Limbed() {
    NpcHealth& h = Zombie();
    Transform& model = h.GetTransform().GetChild(0);
    GameObject& hips = Child(model.Owner(), "Hips");
    hips.GetTransform().SetLocalPosition({0, 1, 0});
    auto& pelvis = hips.AddComponent<RagdollLimb>();
    pelvis.size = {0.4f, 0.2f, 0.2f};
    pelvis.mass = 10;
    GameObject& spine = Child(hips, "Spine");
    spine.GetTransform().SetLocalPosition({0, 0.1f, 0});
    auto& torso = spine.AddComponent<RagdollLimb>();
    torso.center = {0, 0.35f, 0};
    torso.size = {0.45f, 0.6f, 0.25f};
    torso.axis = {0, 1, 0};
    h.hitPoints = 10;
    return h;
  }
};

TEST_F(NpcRagdollTest, OnlyAStrongKillingBlowMakesTheLimbsBodies) {
  struct Case {
    float force, ragdollForce;
    bool ragdoll;
  };
  for (Case c : {Case{500, 300, true}, Case{300, 300, true}, Case{299, 300, false}, Case{5000, -1, false}}) {
    SCOPED_TRACE(c.force);
    NpcHealth& h = Limbed();
    h.ragdollForce = c.ragdollForce;
    const int before = kills;
    tw.world.Guard(h, "ApplyDamage", [&] { h.ApplyDamage(50, {0, 1.2f, 0}, {0, 0, c.force}, false); });
    EXPECT_EQ(kills, before + 1);
    EXPECT_EQ(h.ragdollActive, c.ragdoll);
    EXPECT_EQ(h.ragdollBones.Count(), c.ragdoll ? 2 : 0);
    EXPECT_EQ(h.Owner().GetComponentsInChildren<Rigidbody>().size(), c.ragdoll ? 2u : 0u);
    EXPECT_EQ(h.Owner().GetComponentsInChildren<Joint>().size(), c.ragdoll ? 1u : 0u);
    Destroy(h.Owner());
    tw.Frames(1);
  }
}

TEST_F(NpcRagdollTest, TheRagdollFallsJoinedPushedByTheBlowAndGoesAfterTheBodyDelay) {
  NpcHealth& h = Limbed();
  GameObject& z = h.Owner();
  h.corpseLifetime = 3;
  // The living body's own collider would hold the limbs up; it is switched off.
  auto& capsule = z.AddComponent<CapsuleCollider>();
  capsule.center = {0, 0.9f, 0};
  Transform& hips = z.GetTransform().GetChild(0).GetChild(0);
  Transform& spine = hips.GetChild(0);
  tw.world.Guard(h, "ApplyDamage", [&] { h.ApplyDamage(50, {0, 1.5f, 0}, {0, 0, 600}, false); });
  EXPECT_FALSE(capsule.Enabled());
  tw.Frames(120);
  Joint& joint = *spine.Owner().GetComponent<Joint>();
  EXPECT_TRUE(joint.Connected());
  EXPECT_LT(spine.Position().y, 0.5f);  // the torso lies down
  EXPECT_GT(spine.Position().z, 0.2f);  // along the blow
  // Still joined where the spine meets the hips.
  EXPECT_LT(glm::length(spine.Position() - hips.TransformPoint({0, 0.1f, 0})), 0.08f);
  EXPECT_TRUE(z.ActiveSelf());
  tw.Frames(70);
  EXPECT_TRUE(FindObjectsOfType<Joint>().empty());
  EXPECT_EQ(kills, 1);
}

// Left to its default, a ragdoll lies as long as the mission's remover leaves a dead body.
TEST_F(NpcRagdollTest, ARagdollLiesAsLongAsTheDeadBodyRemoverLeavesABody) {
  NpcHealth& h = Limbed();
  Ref<GameObject> z(h.Owner());
  tw.world.Guard(h, "ApplyDamage", [&] { h.ApplyDamage(50, {0, 1.5f, 0}, {0, 0, 600}, false); });
  ASSERT_TRUE(h.ragdollActive);
  const int frames = static_cast<int>(kDeadBodyDelay * 60);
  tw.Frames(frames - 6);
  EXPECT_TRUE(z.IsAlive());
  tw.Frames(8);
  EXPECT_FALSE(z.IsAlive());
}

TEST_F(NpcHealthTest, HitRelaysCountAHeadHitThreeTimesAndFindTheirNpcUnderALevelGroup) {
  GameObject& level = tw.world.CreateObject("LevelGroup");
  NpcHealth& h = Zombie();
  h.Owner().GetTransform().SetParent(&level.GetTransform(), false);
  auto& body = h.Owner().AddComponent<HitRelay>();
  GameObject& head = Child(h.GetTransform().GetChild(0).Owner(), "Head");
  auto& skull = head.AddComponent<HitRelay>();
  skull.multiplier = 3;
  skull.suffix = 2;
  h.hitPoints = 100;
  tw.Frames(1);
  EXPECT_EQ(skull.root.Get(), &h.Owner());
  body.Hit(10, {0, 0, 1}, 300, 5, {0, 1, 0});
  EXPECT_FLOAT_EQ(h.hitPoints, 90);
  skull.Hit(10, {0, 0, 1}, 300, 5, {0, 1.7f, 0});
  EXPECT_FLOAT_EQ(h.hitPoints, 60);
  EXPECT_THAT(tw.Lines(), ElementsAre("False", "Enemy Health 90", "Enemy Health 60"));
}

// The bar keeps facing the camera through everything that can change which bar it is or what it
// hangs from: turns of the camera and the NPC, a bar hidden and shown, moved, replaced, destroyed.
TEST_F(NpcHealthTest, TheBarFacesTheCameraWhateverMovesOrReplacesIt) {
  GameObject& eye = tw.world.CreateObject("Eye");
  eye.SetTag("MainCamera");
  eye.AddComponent<Camera>();
  NpcHealth& h = Zombie();
  Transform& zombie = h.GetTransform();
  auto faces = [&](const GameObject& bar) {
    return std::fabs(glm::dot(bar.GetTransform().Rotation(), eye.GetTransform().Rotation())) > 0.9999f;
  };
  int step = 0;
  auto turn = [&] {
    ++step;
    eye.GetTransform().SetRotation(math::FromEuler({10.0f * step, 25.0f * step, 0}));
    zombie.SetRotation(math::FromEuler({0, -40.0f * step, 0}));
    tw.Frames(1);
  };
  GameObject& first = *h.HealthImage;
  GameObject& second = Child(h.Owner(), "OtherBar");
  turn();
  EXPECT_TRUE(faces(first));
  turn();
  EXPECT_TRUE(faces(first));

  // Hidden, it is left as it was; shown again, it faces at once.
  first.SetActive(false);
  const Quat held = first.GetTransform().LocalRotation();
  turn();
  EXPECT_EQ(first.GetTransform().LocalRotation(), held);
  first.SetActive(true);
  turn();
  EXPECT_TRUE(faces(first));

  // Turned by hand, or hung from another parent.
  first.GetTransform().SetLocalRotation(math::FromEuler({0, 0, 90}));
  tw.Frames(1);
  EXPECT_TRUE(faces(first));
  GameObject& holder = Child(h.Owner(), "Holder");
  holder.GetTransform().SetLocalRotation(math::FromEuler({30, 0, 0}));
  first.GetTransform().SetParent(&holder.GetTransform(), true);
  turn();
  EXPECT_TRUE(faces(first));

  // Another bar takes its place; then it goes, and nothing is turned.
  h.HealthImage = &second;
  turn();
  EXPECT_TRUE(faces(second));
  Destroy(second);
  turn();
  turn();
  EXPECT_FALSE(h.HealthImage);
}

}  // namespace
}  // namespace rw
