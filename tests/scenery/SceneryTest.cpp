// Rotators, tap togglers, the edge-climb trigger and the behaviours that do nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/Animation.h"
#include "platform/Objects.h"
#include "platform/Physics.h"
#include "platform/Reflect.h"
#include "platform/Render.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "scenery/ChangeRotate.h"
#include "scenery/ColorChange.h"
#include "scenery/ColorChange_undead.h"
#include "scenery/EdgeClimbTriggerActivate.h"
#include "scenery/ObjectRotaion.h"
#include "scenery/PlayAnimLegacy.h"
#include "scenery/PlayAnimMecanim.h"
#include "scenery/Rotate.h"
#include "scenery/imagerotate.h"
#include "scenery/planetrotate.h"
#include "support/TestSupport.h"

namespace rw {
namespace {

// The library takes ownership through the moved pointer, so callers hold a plain reference and
// must not delete it. The downcast is valid because the object was made as a T just above.
template <class T>
T& NewAsset(const std::string& name) {
  auto made = std::make_unique<T>();
  made->name = name;
  return static_cast<T&>(AssetLibrary::Add(T::kAssetKind, std::move(made)));
}

// The angle in degrees between two rotations.
float AngleBetween(Quat a, Quat b) {
  // A quaternion and its negative are the same rotation, hence the absolute value. The cap at 1
  // keeps rounding from pushing acos out of its domain and yielding NaN. For a quarter turn the
  // dot product is about 0.707, acos gives 45 degrees and doubling gives 90.
  float d = std::min(1.0f, std::abs(glm::dot(a, b)));
  return 2 * std::acos(d) * math::kRadToDeg;
}

// The time scale is global and some tests set it to 0, so it is restored both before and after
// each test.
class SceneryTest : public ::testing::Test {
 protected:
  SceneryTest() { Time::SetScale(1); }
  ~SceneryTest() override { Time::SetScale(1); }
  void RunFor(double seconds, double dt = 1.0 / 60) {
    // Rounding matters because seconds / dt is inexact: a quotient a hair under 60 would lose a
    // frame if truncated. 7.2 seconds at 1/30 gives 216 frames.
    for (int i = 0, n = static_cast<int>(std::lround(seconds / dt)); i < n; ++i) tw.world.Frame(dt);
  }
  test::TestWorld tw;
};

TEST_F(SceneryTest, ObjectRotaionTurnsFiftyDegreesASecondAboutItsOwnUp) {
  GameObject& go = CreateObject("Survivor");
  go.GetTransform().SetLocalEulerAngles({0, 0, 30});  // tilted: its own up is not the world's
  go.AddComponent<ObjectRotaion>();
  tw.world.Frame(1.0 / 30);  // the first frame starts it
  // Taken after the starting frame, so the difference measured next is exactly one frame's step:
  // 50 / 30, about 1.67 degrees.
  const Quat before = go.GetTransform().LocalRotation();
  tw.world.Frame(1.0 / 30);
  EXPECT_NEAR(AngleBetween(before, go.GetTransform().LocalRotation()), 50.0f / 30, 1e-2f);
  // A turn about the object's own up axis leaves that axis fixed, whereas a turn about the world's
  // up would swing the tilted axis around.
  const Vec3 up = go.GetTransform().Up();
  RunFor(7.2, 1.0 / 30);
  EXPECT_NEAR(glm::length(go.GetTransform().Up() - up), 0, 1e-4f) << "it turns about its own up";
  // 7.2 seconds make a full turn, so it is one frame's step past where it was.
  EXPECT_NEAR(AngleBetween(before, go.GetTransform().LocalRotation()), 50.0f / 30, 0.05f);
  // Exact equality is intended: at scale 0 the rotation must not change at all, even by rounding.
  Time::SetScale(0);
  const Quat held = go.GetTransform().LocalRotation();
  RunFor(1);
  EXPECT_EQ(go.GetTransform().LocalRotation(), held);
}

// The speed is in degrees per second and its sign gives the direction; 0 holds still.
TEST_F(SceneryTest, ImageAndPlanetRotateTurnAboutTheirOwnZAtTheirSpeed) {
  struct Case {
    int speed;
    float zAfterOneSecond;
  };
  for (Case c : {Case{90, 90}, Case{-90, -90}, Case{0, 0}}) {
    GameObject& image = CreateObject("Emblem");
    GameObject& planet = CreateObject("Moon");
    image.AddComponent<imagerotate>().speed = c.speed;
    planet.AddComponent<planetrotate>().speed = c.speed;
    tw.world.Frame(1.0 / 60);
    const Quat i0 = image.GetTransform().LocalRotation(), p0 = planet.GetTransform().LocalRotation();
    RunFor(1);
    for (GameObject* go : {&image, &planet}) {
      // Multiplying the turn on the right applies it in the object's own frame, which is what
      // makes this the local z axis.
      const Quat expected = (go == &image ? i0 : p0) * math::AngleAxis(c.zAfterOneSecond, math::Forward());
      EXPECT_NEAR(AngleBetween(go->GetTransform().LocalRotation(), expected), 0, 0.05f) << go->Name() << " " << c.speed;
    }
  }
}

// The drone starts 2 units from the hub along x and 2 above it. At 90 degrees a second, one second
// is a quarter turn, so the horizontal offset must keep length 2 and become perpendicular to x.
TEST_F(SceneryTest, RotateOrbitsItsTargetAndChangeRotateStepsTheRate) {
  GameObject& hub = CreateObject("Hub");
  hub.GetTransform().SetPosition({1, 0, 1});
  GameObject& drone = CreateObject("Drone");
  drone.GetTransform().SetPosition({3, 2, 1});
  Rotate& orbit = drone.AddComponent<Rotate>();
  orbit.RotationFactor = 90;
  tw.world.Frame(1.0 / 60);
  const Vec3 start = drone.GetTransform().Position();
  const Quat facing = drone.GetTransform().Rotation();
  // A second without a target comes first, to show that a null Target is tolerated and leaves the
  // position alone.
  RunFor(1);
  EXPECT_EQ(drone.GetTransform().Position(), start) << "no target, no orbit";
  orbit.Target = &hub.GetTransform();
  RunFor(1);
  const Vec3 p = drone.GetTransform().Position();
  EXPECT_NEAR(p.y, 2, 1e-4f) << "about the world's up axis";
  EXPECT_NEAR(glm::length(Vec3{p.x - 1, 0, p.z - 1}), 2, 1e-3f) << "at the same distance";
  EXPECT_NEAR(glm::dot(glm::normalize(Vec3{p.x - 1, 0, p.z - 1}), Vec3{1, 0, 0}), 0, 1e-2f) << "a quarter turn";
  EXPECT_NEAR(AngleBetween(facing, drone.GetTransform().Rotation()), 90, 0.5f) << "the orientation turns with it";

  // Taps are called directly with no frames between them, so just the rate changes. It passes
  // through zero without a clamp: 5, -5, -15, and back to -5 once Substract is off.
  ChangeRotate& slower = CreateObject("Slower").AddComponent<ChangeRotate>();
  slower.RotateObject = &orbit;
  slower.RotationAdditive = 10;
  slower.Substract = true;
  orbit.RotationFactor = 5;
  slower.OnTapRelease();
  EXPECT_EQ(orbit.RotationFactor, -5);
  slower.OnTapRelease();
  EXPECT_EQ(orbit.RotationFactor, -15);
  slower.Substract = false;
  slower.OnTapRelease();
  EXPECT_EQ(orbit.RotationFactor, -5);
}

TEST_F(SceneryTest, ColorChangeSetsTheTexturesAndTheLight) {
  for (bool lightOn : {true, false}) {
    Material& skin = NewAsset<Material>("scenery-test-skin");
    Texture& red = NewAsset<Texture>("scenery-test-red");
    Texture& glow = NewAsset<Texture>("scenery-test-glow");
    Texture& dull = NewAsset<Texture>("scenery-test-dull");
    GameObject& lamp = CreateObject("Lamp");
    Light& light = lamp.AddComponent<Light>();
    // The light starts in the opposite state, so the later check can pass only if the tap really
    // switched it.
    light.SetEnabled(!lightOn);
    ColorChange& change = CreateObject("Swatch").AddComponent<ColorChange>();
    change.ColorTexture = &red;
    change.ColorMaterial = &skin;
    change.CharLight = &light;
    change.TextureIlum = &glow;
    change.TextureNoilum = &dull;
    change.LightColor = {1, 0.5f, 0, 1};
    change.SetLightOn = lightOn;
    change.OnTapRelease();
    EXPECT_EQ(skin.mainTexture.Get(), &red);
    EXPECT_EQ(light.Enabled(), lightOn);
    // The illumination texture follows the switch: TextureIlum when the light goes on,
    // TextureNoilum when it goes off.
    EXPECT_EQ(skin.GetTexture("_Illum").Get(), lightOn ? &glow : &dull);
    EXPECT_EQ(light.color, (Color{1, 0.5f, 0, 1})) << "the colour is set either way";
  }
}

// The component sits on the middle swatch's object but is given all three images, since selecting
// one means resetting the others. The first swatch starts in the selected colour to prove that the
// old mark is cleared.
TEST_F(SceneryTest, ColorChangeUndeadMarksItsSwatchAndRetexturesBothMaterials) {
  Material& body = NewAsset<Material>("scenery-test-body");
  Material& head = NewAsset<Material>("scenery-test-head");
  Texture& green = NewAsset<Texture>("scenery-test-green");
  Image* swatches[3];
  for (int i = 0; i < 3; ++i) swatches[i] = &CreateObject("Swatch" + std::to_string(i)).AddComponent<Image>();
  ColorChange_undead& pick = swatches[1]->Owner().AddComponent<ColorChange_undead>();
  pick.ColorTexture = &green;
  pick.ColorMaterial = &body;
  pick.ColorMaterial2 = &head;
  pick.ColorNormal = {0.3f, 0.3f, 0.3f, 1};
  pick.ColorSelect = {1, 1, 0, 1};
  pick.Element1 = swatches[0];
  pick.Element2 = swatches[1];
  pick.Element3 = swatches[2];
  swatches[0]->color = {1, 1, 0, 1};  // the one selected before
  pick.OnTapRelease();
  EXPECT_EQ(swatches[0]->color, pick.ColorNormal);
  EXPECT_EQ(swatches[1]->color, pick.ColorSelect);
  EXPECT_EQ(swatches[2]->color, pick.ColorNormal);
  EXPECT_EQ(body.mainTexture.Get(), &green);
  EXPECT_EQ(head.mainTexture.Get(), &green);
}

// The entries do not know each other; they meet in the animator's "AnimNum". A tap writes the
// entry's own code and makes its text bold, and an entry drops the bold in its own OnUpdate once
// the number is no longer its code. No frames run here, so the test controls when each update
// happens.
TEST_F(SceneryTest, PlayAnimMecanimEntriesShareOneAnimator) {
  GameObject& character = CreateObject("Character");
  Animator& animator = character.AddComponent<Animator>();
  // The starting value 0 matches neither entry, whose codes are 1 and 2.
  animator.parameters.push_back({"AnimNum", AnimParamType::Int, 0});
  PlayAnimMecanim* entries[2];
  for (int i = 0; i < 2; ++i) {
    GameObject& go = CreateObject("Entry" + std::to_string(i));
    entries[i] = &go.AddComponent<PlayAnimMecanim>();
    entries[i]->_animator = &animator;
    entries[i]->AnimText = &go.AddComponent<Text>();
    entries[i]->AnimCode = i + 1;
  }
  entries[0]->OnTapRelease();
  EXPECT_EQ(animator.GetInteger("AnimNum"), 1);
  EXPECT_TRUE(entries[0]->AnimText->Bold());
  entries[1]->OnTapRelease();
  EXPECT_EQ(animator.GetInteger("AnimNum"), 2);
  EXPECT_TRUE(entries[1]->AnimText->Bold());
  EXPECT_TRUE(entries[0]->AnimText->Bold()) << "the first stays bold until its OnUpdate";
  entries[1]->OnUpdate();
  EXPECT_TRUE(entries[1]->AnimText->Bold()) << "the selected one keeps its style";
  entries[0]->OnUpdate();
  EXPECT_FALSE(entries[0]->AnimText->Bold());
}

// A frame passes before the tap to show that the clip does not start by itself. The clip is
// complete before it is pushed, because push_back stores a copy and later edits to the local would
// not reach it.
TEST_F(SceneryTest, PlayAnimLegacyPlaysTheNamedClip) {
  GameObject& character = CreateObject("Character");
  Animation& animation = character.AddComponent<Animation>();
  AnimClip wave;
  wave.name = "Wave";
  wave.curves.push_back({"", AnimProperty::Rotation, {{0, {0, 0, 0}}, {1, {0, 90, 0}}}});
  animation.clips.push_back(wave);
  PlayAnimLegacy& play = CreateObject("WaveButton").AddComponent<PlayAnimLegacy>();
  play.Char = &animation;
  play.CharAnim = "Wave";
  tw.world.Frame(1.0 / 60);
  EXPECT_FALSE(animation.IsPlaying("Wave"));
  play.OnTapRelease();
  EXPECT_TRUE(animation.IsPlaying("Wave"));
}

// The two colliders sit on different objects: the ledge receives the contact and the one on "Top"
// is switched on. An untagged crate is enough to set it off.
TEST_F(SceneryTest, EdgeClimbTriggerSwitchesItsTargetOnForGood) {
  GameObject& ledge = CreateObject("Ledge");
  BoxCollider& zone = ledge.AddComponent<BoxCollider>();
  zone.isTrigger = true;
  GameObject& top = CreateObject("Top");
  BoxCollider& climb = top.AddComponent<BoxCollider>();
  climb.isTrigger = true;
  // It begins disabled, so being enabled afterwards must be the trigger's doing.
  climb.SetEnabled(false);
  EdgeClimbTriggerActivate& edge = ledge.AddComponent<EdgeClimbTriggerActivate>();
  edge.triggerToActivate = &climb;
  GameObject& crate = CreateObject("Crate");
  BoxCollider& crateBox = crate.AddComponent<BoxCollider>();
  tw.world.Frame(1.0 / 60);
  edge.OnTriggerEntry(crateBox);
  EXPECT_TRUE(climb.Enabled());
  // Leaving and entering again must not toggle the target back off.
  edge.OnTriggerExit(crateBox);
  edge.OnTriggerEntry(crateBox);
  EXPECT_TRUE(climb.Enabled());
}

// Lookup is by string, so registered names must match the odd spellings exactly, such as
// "ObjectRotaion" and "Cube_Totator". Registration is called first because the search needs the
// types to be in the registry.
TEST(SceneryNamesTest, EveryBehaviourIsRegisteredUnderItsOwnName) {
  RegisterAllTypes();
  for (const char* name : {"ObjectRotaion", "imagerotate", "planetrotate", "Rotate", "ChangeRotate", "ColorChange",
                           "ColorChange_undead", "PlayAnimMecanim", "PlayAnimLegacy", "EdgeClimbTriggerActivate",
                           "Cube_Totator", "naav", "TestCompression", "FPSReader", "FPSDisplay", "RadialProgressBar",
                           "SwitchWeapon"})
    EXPECT_NE(Registry::Get().Find(name), nullptr) << name;
}

}  // namespace
}  // namespace rw
