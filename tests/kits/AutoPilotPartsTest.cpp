// The player bot's decisions: turning like a person, trigger discipline, the gun for a distance
// and whom to fight.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kits/player/AutoPilotParts.h"
#include "platform/Shooting.h"
#include "support/TestSupport.h"

namespace rw {
namespace {

using pilot::AimControl;
using pilot::Trigger;

// Checks the bot's decisions one at a time, feeding each plain values and reading back its answer.
// The aiming tests move the view themselves, either over many frames or for a single turn. The
// trigger tests share a fixture with one gun and set its magazine, cooldown and shot count
// directly, because no world frame runs here to change them. The last two tests compare the worth
// of two guns and the pick among sightings.
TEST(AutoPilotAngles, DirectionsAndWrapping) {
  struct Case {
    Vec3 direction;
    Vec2 angles;
  } cases[] = {
      {{0, 0, 1}, {0, 0}},     {{1, 0, 0}, {90, 0}},  {{-1, 0, 0}, {-90, 0}},
      {{0, 0, -1}, {180, 0}},  {{0, -1, 1}, {0, 45}}, {{0, 1, 1}, {0, -45}},
  };
  for (const Case& c : cases) {
    Vec2 a = pilot::Angles(c.direction);
    // Straight back is both 180 and -180 degrees, so the difference is wrapped before it is
    // compared and either sign passes.
    EXPECT_NEAR(std::fabs(pilot::Wrap(a.x - c.angles.x)), 0, 1e-3) << c.direction.x << " " << c.direction.z;
    EXPECT_NEAR(a.y, c.angles.y, 1e-3);
  }
  EXPECT_FLOAT_EQ(pilot::Wrap(190), -170);
  EXPECT_FLOAT_EQ(pilot::Wrap(-190), 170);
  EXPECT_FLOAT_EQ(pilot::Wrap(720 + 10), 10);
}

// The view follows what was asked a frame late, as the controls deliver it.
TEST(AutoPilotAim, SettlesOnTheAimWithinItsTurnRateAndWithoutOvershoot) {
  AimControl aim;
  const float dt = 1.0f / 60, rate = 260;
  Vec2 view{0, 0}, pending{0, 0};
  const Vec2 wanted{120, 10};
  float worstStep = 0;
  // Stays -1 if the view never settles, and the lower bound of 25 below then fails.
  int settledAt = -1;
  for (int frame = 0; frame < 120; ++frame) {
    view += pending;  // last frame's input reaches the view now
    Vec2 turn = aim.Turn(view, wanted, dt, rate, 10);
    worstStep = std::max(worstStep, glm::length(turn));
    // The sum is where the view will stand next frame, so an overshoot shows before it is applied.
    EXPECT_LE(view.x + turn.x, wanted.x + 0.01f) << "overshot at frame " << frame;
    pending = turn;
    if (settledAt < 0 && glm::length(wanted - view) < 0.5f) settledAt = frame;
  }
  // At 260 degrees a second one frame allows about 4.33; the small margin covers float rounding.
  EXPECT_LE(worstStep, rate * dt + 1e-4f);
  // 120 degrees at 260 a second takes about half a second, a person's quick turn.
  EXPECT_GT(settledAt, 25);
  EXPECT_LT(settledAt, 75);
}

TEST(AutoPilotAim, TurnsTheShortWayRound) {
  AimControl aim;
  // From 170 to -170 is 20 degrees up through 180, or 340 back through 0.
  Vec2 turn = aim.Turn({170, 0}, {-170, 0}, 1.0f / 60, 260, 10);
  EXPECT_GT(turn.x, 0);
}

class AutoPilotGunTest : public ::testing::Test {
 protected:
  test::TestWorld tw;
  Gun* gun = nullptr;
  void SetUp() override { gun = &tw.world.CreateObject("Gun").AddComponent<Gun>(); }
};

TEST_F(AutoPilotGunTest, AnAutomaticFiresInBurstsAndLetsGoBetweenThem) {
  Trigger t;
  gun->automatic = true;
  const float dt = 1.0f / 60;
  std::vector<Trigger::Pull> pulls;
  for (int frame = 0; frame < 60; ++frame) {
    Trigger::Pull p = t.Decide(true, *gun, dt, 3, 0.2f);
    // The shot count moves only here: a held trigger adds one on frames that divide by 4, at most
    // 15 a second.
    if (p == Trigger::Pull::Hold && frame % 4 == 0) ++gun->shotsFired;  // the gun's own rate
    pulls.push_back(p);
  }
  int releases = 0;
  for (std::size_t i = 1; i < pulls.size(); ++i)
    if (pulls[i - 1] == Trigger::Pull::Hold && pulls[i] == Trigger::Pull::None) ++releases;
  EXPECT_GE(releases, 2);
  EXPECT_EQ(pulls.front(), Trigger::Pull::Hold);
  EXPECT_EQ(std::count(pulls.begin(), pulls.end(), Trigger::Pull::Press), 0);
}

TEST_F(AutoPilotGunTest, NeverPullsOffTargetOnAnEmptyMagazineOrWhileReloading) {
  struct Case {
    bool onTarget;
    int magazine;
    bool reloading;
  } cases[] = {{false, 30, false}, {true, 0, false}, {true, 30, true}};
  for (const Case& c : cases) {
    // A fresh trigger for each row, so no earlier pull carries over; each row spoils just one
    // condition.
    Trigger t;
    gun->magazine = c.magazine;
    gun->reloading = c.reloading;
    for (bool automatic : {true, false}) {
      gun->automatic = automatic;
      EXPECT_EQ(t.Decide(c.onTarget, *gun, 1.0f / 60, 3, 0.2f), Trigger::Pull::None);
    }
  }
}

TEST_F(AutoPilotGunTest, OneShotGunsGetOnePressAShot) {
  Trigger t;
  gun->automatic = false;
  gun->magazine = 5;
  EXPECT_EQ(t.Decide(true, *gun, 1.0f / 60, 3, 0.2f), Trigger::Pull::Press);
  // Until that shot has left, no second press.
  EXPECT_EQ(t.Decide(true, *gun, 1.0f / 60, 3, 0.2f), Trigger::Pull::None);
  // The shot has left, but the cooldown still holds back the next press until it is 0.
  ++gun->shotsFired;
  gun->cooldown = 0.5f;
  EXPECT_EQ(t.Decide(true, *gun, 1.0f / 60, 3, 0.2f), Trigger::Pull::None);
  gun->cooldown = 0;
  EXPECT_EQ(t.Decide(true, *gun, 1.0f / 60, 3, 0.2f), Trigger::Pull::Press);
}

TEST_F(AutoPilotGunTest, TheGunForTheDistance) {
  Gun& shotgun = *gun;
  shotgun.damage = 18, shotgun.pellets = 8, shotgun.spread = 4, shotgun.fireRate = 1.2f, shotgun.range = 60;
  Gun& sniper = tw.world.CreateObject("Sniper").AddComponent<Gun>();
  sniper.damage = 150, sniper.pellets = 1, sniper.spread = 0.1f, sniper.fireRate = 0.8f, sniper.range = 300;
  // On paper the shotgun deals 18 x 8 x 1.2 = 172.8 a second against the sniper's 150 x 0.8 = 120.
  EXPECT_GT(pilot::WeaponChoice::Worth(shotgun, 3), pilot::WeaponChoice::Worth(sniper, 3));
  EXPECT_LT(pilot::WeaponChoice::Worth(shotgun, 40), pilot::WeaponChoice::Worth(sniper, 40));
  EXPECT_EQ(pilot::WeaponChoice::Worth(shotgun, 61), 0);
  sniper.magazine = sniper.reserve = 0;
  EXPECT_EQ(pilot::WeaponChoice::Worth(sniper, 40), 0);
}

TEST(AutoPilotTargets, KeepsItsTargetUnlessAnotherIsMuchNearer) {
  // These addresses hold no objects, so Choose may compare the pointers but must not follow them.
  GameObject* a = reinterpret_cast<GameObject*>(0x10);
  GameObject* b = reinterpret_cast<GameObject*>(0x20);
  pilot::TargetChoice choice;
  std::vector<pilot::Sighting> seen{{a, {}, 10, 0.3f}, {b, {}, 8, 0.3f}};
  EXPECT_EQ(choice.Choose(seen, nullptr)->object, b);
  // 8 against 10 is not near enough to leave a; 5 against 10 below is.
  EXPECT_EQ(choice.Choose(seen, a)->object, a);
  seen[1].distance = 5;
  EXPECT_EQ(choice.Choose(seen, a)->object, b);
  EXPECT_EQ(choice.Choose({}, a), nullptr);
}

}  // namespace
}  // namespace rw
