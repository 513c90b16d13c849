// The flight kit on its own: the flight model's limits and the ground, swept shots, missile
// locks and homing, and the AI's floor.
#include <cmath>

#include "combat/FlightFixture.h"
#include "platform/Input.h"
#include "platform/Store.h"

namespace rw {
namespace {

// A world with physics and flat ground at height 0.
class FlightKitTest : public ::testing::Test {
 protected:
  FlightKitTest() {
    GameObject& ground = CreateObject("Ground");
    ground.GetTransform().SetPosition({-5000, 0, -5000});
    Terrain& t = ground.AddComponent<Terrain>();
    t.size = {10000, 10, 10000};
    t.heights = {0, 0, 0, 0};
  }
  GameObject& Plane(const char* name, Vec3 at, Vec3 euler, bool health = true) {
    GameObject& go = CreateObject(name);
    go.GetTransform().SetPosition(at);
    go.GetTransform().SetEulerAngles(euler);
    go.AddComponent<Rigidbody>();
    go.AddComponent<BoxCollider>().size = {10, 2, 8};
    go.AddComponent<Aircraft>();
    if (health) go.AddComponent<AircraftHealth>();
    return go;
  }
  void Frames(int n) { tw.Frames(n); }

  test::TestWorld tw;
  PhysicsSystem& physics = tw.world.Install<PhysicsSystem>();
};

TEST_F(FlightKitTest, SpeedStaysWithinItsLimitsWhateverTheAttitude) {
  struct Case {
    float throttle;
    Vec3 euler;  // pitch down 89 is a dive, -89 a climb
    float expect;
  };
  for (const Case& c : {Case{0, {0, 0, 0}, 45}, Case{1, {0, 0, 0}, 150}, Case{1, {89, 0, 0}, 150}, Case{0, {-89, 0, 0}, 45}}) {
    GameObject& go = Plane("P", {0, 3000, 0}, c.euler, false);
    Aircraft& a = *go.GetComponent<Aircraft>();
    a.throttle = c.throttle;
    a.speed = 100;
    float lo = 1e9f, hi = 0;
    for (int i = 0; i < 600; ++i) {
      Frames(1);
      lo = std::min(lo, a.speed);
      hi = std::max(hi, a.speed);
    }
    EXPECT_NEAR(a.speed, c.expect, 0.5f) << c.throttle << " " << c.euler.x;
    EXPECT_GE(lo, a.minSpeed);
    EXPECT_LE(hi, a.maxSpeed);
    Destroy(go);
    Frames(1);
  }
}

TEST_F(FlightKitTest, PullingUpLoopsThroughTheVerticalWithoutFlipping) {
  GameObject& go = Plane("P", {0, 1000, 0}, {0, 0, 0}, false);
  Aircraft& a = *go.GetComponent<Aircraft>();
  a.throttle = 0.5f;
  a.pitch = 1;
  float top = 0;
  bool inverted = false;
  for (int i = 0; i < 60 * 7; ++i) {  // 360 degrees at 60 per second is 6 s
    Frames(1);
    top = std::max(top, go.GetTransform().Position().y);
    if (go.GetTransform().Up().y < -0.9f) inverted = true;  // over the top of the loop
    EXPECT_NEAR(glm::length(go.GetTransform().Rotation()), 1, 1e-3);
  }
  EXPECT_TRUE(inverted);
  EXPECT_GT(top, 1100);
  EXPECT_GT(go.GetTransform().Forward().z, 0.5f);  // round again, nose forward
}

TEST_F(FlightKitTest, ADiveIntoTheGroundIsACrashNeverAPassage) {
  Ref<GameObject> go = &Plane("P", {0, 60, 0}, {70, 0, 0});
  Ref<Aircraft> a = go->GetComponent<Aircraft>();
  a->throttle = 1;
  a->speed = 150;
  float lowest = 1e9f;
  for (int i = 0; i < 120 && go; ++i) {
    lowest = std::min(lowest, go->GetTransform().Position().y);
    Frames(1);
  }
  EXPECT_GE(lowest, 0);
  EXPECT_FALSE(go) << "the crash costs the aircraft";
  // Without a damage keeper the aircraft is held above the ground instead.
  GameObject& glider = Plane("G", {0, 40, 0}, {60, 0, 0}, false);
  for (int i = 0; i < 180; ++i) Frames(1);
  EXPECT_GE(glider.GetTransform().Position().y, 0);
  EXPECT_TRUE(glider.GetComponent<Aircraft>()->crashed);
}

TEST_F(FlightKitTest, ShotsAreSweptSoNoFastShotPassesAThinTarget) {
  GameObject& shooter = Plane("Shooter", {0, 500, 0}, {0, 0, 0});
  GameObject& target = Plane("Target", {0, 500, 300}, {0, 90, 0});
  target.GetComponent<BoxCollider>()->size = {0.5f, 2, 0.5f};  // thinner than one step
  target.GetComponent<Aircraft>()->SetEnabled(false);
  shooter.GetComponent<Aircraft>()->SetEnabled(false);
  Frames(1);
  // From behind the shooter, through its own collider, at 1.2 km/s (20 m a step).
  Ref<GameObject> shotRef;
  GameObject& shot = CreateObject("Shot");
  shotRef = &shot;
  shot.GetTransform().SetPosition({0, 500, -3});
  Projectile& p = shot.AddComponent<Projectile>();
  p.velocity = {0, 0, 1200};
  p.damage = 30;
  p.owner = &shooter;
  Frames(20);
  auto& health = *target.GetComponent<AircraftHealth>();
  EXPECT_EQ(health.hitPoints, 70);
  EXPECT_EQ(health.lastAttacker.Get(), &shooter);
  EXPECT_FALSE(shotRef) << "the shot ends where it hits";
  EXPECT_EQ(shooter.GetComponent<AircraftHealth>()->hitPoints, 100);
}

TEST_F(FlightKitTest, MissilesLockAfterARangeDependentDelayInsideTheCone) {
  GameObject& shooter = Plane("Shooter", {0, 500, 0}, {0, 0, 0});
  shooter.GetComponent<Aircraft>()->SetEnabled(false);
  auto& weapons = shooter.AddComponent<WeaponControl>();
  auto& l = shooter.AddComponent<Launcher>();
  l.homing = true;
  weapons.launchers.push_back(&l);
  GameObject& target = Plane("Target", {0, 500, 200}, {0, 90, 0});
  target.GetComponent<Aircraft>()->SetEnabled(false);
  auto timeToLock = [&](Vec3 at) {
    target.GetTransform().SetPosition(at);
    l.lockTarget.Reset();
    l.locked = false;
    Frames(1);
    for (int i = 1; i < 600; ++i) {
      Frames(1);
      if (l.locked) return i / 60.0f;
    }
    return -1.0f;
  };
  const float near = timeToLock({0, 500, 200}), far = timeToLock({30, 500, 800});
  EXPECT_NEAR(near, l.LockDelay(200), 0.05f);
  EXPECT_NEAR(far, l.LockDelay(800), 0.05f);
  EXPECT_GT(far, near);
  EXPECT_EQ(timeToLock({300, 500, 200}), -1);  // 56 degrees off the nose
  EXPECT_EQ(timeToLock({0, 500, 2000}), -1);   // beyond lockRange
}

TEST_F(FlightKitTest, ALockedMissileHomesOnACrossingTargetAndItsFuseGoesOff) {
  GameObject& shooter = Plane("Shooter", {0, 500, 0}, {0, 0, 0});
  shooter.GetComponent<Aircraft>()->SetEnabled(false);
  auto missile = [&](GameObject* target) {
    GameObject& m = CreateObject("Missile");
    m.GetTransform().SetPosition({0, 500, 5});
    Projectile& p = m.AddComponent<Projectile>();
    p.velocity = {0, 0, 300};
    p.damage = 100;
    p.lifetime = 8;
    p.owner = &shooter;
    p.target = target;
    p.turnRate = 80;
    p.fuseRadius = 8;
  };
  // Both targets cross 500 m ahead at 100 m/s; only the homing missile meets its target.
  Ref<GameObject> target = &Plane("Target", {0, 500, 500}, {0, 90, 0});
  target->GetComponent<Aircraft>()->throttle = 0.52f;
  missile(target.Get());
  for (int i = 0; i < 600 && target; ++i) Frames(1);
  EXPECT_FALSE(target) << "100 damage takes the aircraft's 100 hit points";
  GameObject& other = Plane("Other", {0, 500, 500}, {0, 90, 0});
  other.GetComponent<Aircraft>()->throttle = 0.52f;
  missile(nullptr);
  Frames(600);
  EXPECT_EQ(other.GetComponent<AircraftHealth>()->hitPoints, 100);
}

using test::FlightTest;

TEST_F(FlightTest, AiPilotsNeverAimBelowTheBattleCentreWhileTheFloorIsFixed) {
  Play();
  const float floor = FindObjectOfType<BattleCenter>()->GetTransform().Position().y;
  float lowestAim = 1e9f;
  for (int i = 0; i < 60 * 20; ++i) {
    Frames(1);
    for (AiPilot* p : FindObjectsOfType<AiPilot>()) lowestAim = std::min(lowestAim, p->aimPoint.y);
  }
  EXPECT_GE(lowestAim, floor);
  // They fought: someone was hit.
  const auto live = AircraftHealth::Live();
  int hitOrLost = 4 - static_cast<int>(live.size());
  for (AircraftHealth* h : live) hitOrLost += h->hitPoints < h->maxHitPoints;
  EXPECT_GT(hitOrLost, 0);
}

}  // namespace
}  // namespace rw

namespace rw {
namespace {

using test::FlightTest;

TEST_F(FlightTest, ThePlayersControlsFlyOnlyWhileActive) {
  Play();
  FlightControl& control = On<FlightControl>("PlayerPlane");
  Aircraft& aircraft = On<Aircraft>("PlayerPlane");
  WeaponControl& weapons = On<WeaponControl>("PlayerPlane");
  io.Input().FeedKey("W", true);
  io.Input().FeedKey("D", true);
  io.Input().FeedKey("E", true);
  io.Input().FeedKey("R", true);
  io.Input().FeedKey("Space", true);
  const float throttle = aircraft.throttle;
  Frames(2);
  EXPECT_EQ(aircraft.pitch, -1);  // W pushes the nose down
  EXPECT_EQ(aircraft.roll, 1);
  EXPECT_EQ(aircraft.yaw, 1);
  EXPECT_GT(aircraft.throttle, throttle);
  EXPECT_TRUE(weapons.firing);
  io.Input().PressKey("Tab");
  Frames(1);
  EXPECT_EQ(weapons.currentWeapon, 1);

  // Inactive (the display in a mode that leaves it alone): the keys change nothing.
  Ui().Mode = 3;
  control.active = false;
  io.Input().FeedKey("W", false);
  io.Input().FeedKey("S", true);
  io.Input().PressKey("Tab");
  Frames(2);
  EXPECT_EQ(aircraft.pitch, -1);
  EXPECT_FALSE(weapons.firing);
  EXPECT_EQ(weapons.currentWeapon, 1);
}

// In a window the game holds the pointer while flying, unless the touch controls setting is on:
// then the pointer stays free, the on-screen controls show, and the left mouse button is a finger
// on them that fires nothing where no control is. T switches while flying.
TEST_F(FlightTest, WithTouchControlsAWindowLeavesThePointerFreeAndTheMouseIsAFinger) {
  for (const bool touch : {false, true}) {
    SCOPED_TRACE(touch ? "touch controls on" : "touch controls off");
    Store::SetInt("TouchControls", touch ? 1 : 0);
    tw.world.SetHasWindow(true);
    Play();
    FlightControl& control = On<FlightControl>("PlayerPlane");
    WeaponControl& weapons = On<WeaponControl>("PlayerPlane");
    Frames(2);
    EXPECT_EQ(Cursor::IsLocked(), !touch);
    EXPECT_EQ(Cursor::IsFingerOnly(), touch);
    EXPECT_EQ(control.touchUi[0]->ActiveSelf(), touch);
    // Over no control: the held pointer's button fires, the finger does not.
    io.Input().FeedMouseMove({640, 500});
    io.Input().FeedMouseButton(0, true);
    Frames(2);
    EXPECT_EQ(weapons.firing, !touch);
    io.Input().FeedMouseButton(0, false);
    Frames(2);
    EXPECT_FALSE(weapons.firing);
    if (touch) {
      // On the FIRE button the finger holds the trigger.
      io.Input().FeedMouseMove({1150, 240});
      io.Input().FeedMouseButton(0, true);
      Frames(2);
      EXPECT_TRUE(weapons.firing);
      io.Input().FeedMouseButton(0, false);
      Frames(2);
      EXPECT_FALSE(weapons.firing);
    }
    io.Input().PressKey("T");
    Frames(2);
    EXPECT_EQ(Cursor::IsLocked(), touch);
    EXPECT_EQ(Cursor::IsFingerOnly(), !touch);
    EXPECT_EQ(Store::GetInt("TouchControls", -1), touch ? 0 : 1);
  }
}

}  // namespace
}  // namespace rw
