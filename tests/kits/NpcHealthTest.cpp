// The NPC damage component: bar, log lines, the one kill report per death, the two deaths.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/Minimap.h"
#include "platform/Npc.h"
#include "platform/Objects.h"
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

}  // namespace
}  // namespace rw
