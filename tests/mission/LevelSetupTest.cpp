// The level build for the stored modes, the kill counter and the level intro.
#include "mission/LevelIntro.h"
#include "mission/LevelManger.h"
#include "mission/MissionFixture.h"
#include "progress/SettingsStore.h"

namespace rw {
namespace {

class LevelSetupTest : public test::MissionTest {
 protected:
  GameObject* Environment(int mode) {
    for (auto& go : tw.world.Objects())
      if (go->Name() == "Environment " + std::to_string(mode)) return go.get();
    return nullptr;
  }
  Vec3 PlayerAt() { return Named("Player").GetTransform().Position(); }
};

TEST_F(LevelSetupTest, ModeTwoLevelNumbersThreeAndThirteenBuildAlike) {
  for (int level : {3, 13}) {
    SettingsStore::WriteInt("Mode2", 1);
    GlobalScripts::CurrLevelIndex = level;
    tw.log.Clear();
    Load("Levels.json");
    GameObject* env = Environment(2);
    ASSERT_NE(env, nullptr) << level;
    EXPECT_EQ(env->GetTransform().Position(), Vec3(200, 0, 0));
    EXPECT_EQ(Environment(1), nullptr);
    EXPECT_TRUE(Named("M2L3").ActiveSelf());
    EXPECT_FALSE(Named("M2L2").ActiveSelf());
    EXPECT_FALSE(Named("M1L3").ActiveSelf());
    EXPECT_EQ(PlayerAt(), Vec3(203, 0, 6));
    EXPECT_NEAR(Named("Player").GetTransform().EulerAngles().y, 32, 1e-3);
    Frames(1);
    EXPECT_EQ(Count("Level is 3"), 1);
    EXPECT_EQ(Named("Statement").GetComponent<Text>()->text, "Follow Map to Kill the Zombies in the Danger zone!");
  }
}

TEST_F(LevelSetupTest, NoModeBuildsNothingAndOfTwoModesTheHigherTakesTheWorld) {
  GlobalScripts::CurrLevelIndex = 1;
  Load("Levels.json");
  for (int m = 1; m <= 4; ++m) EXPECT_EQ(Environment(m), nullptr);
  EXPECT_EQ(PlayerAt(), Vec3(0, 0, 0));

  SettingsStore::WriteInt("Mode1", 1);
  SettingsStore::WriteInt("Mode3", 1);
  Load("Levels.json");
  EXPECT_EQ(Environment(1)->GetTransform().Position(), Vec3(0, 0, 0));
  EXPECT_EQ(Environment(3)->GetTransform().Position(), Vec3(600, 0, 0));
  // Both are built; the environments' layouts share the world's middle, so the earlier one goes.
  EXPECT_FALSE(Environment(1)->ActiveSelf());
  EXPECT_FALSE(Named("M1L1").ActiveSelf());
  EXPECT_TRUE(Environment(3)->ActiveSelf());
  EXPECT_TRUE(Named("M3L1").ActiveSelf());
  EXPECT_EQ(PlayerAt(), Vec3(301, 0, 2));
}

TEST_F(LevelSetupTest, ANegativeLevelKeepsTheEnvironmentButNotTheRest) {
  SettingsStore::WriteInt("Mode4", 1);
  GlobalScripts::CurrLevelIndex = -3;
  Load("Levels.json");
  EXPECT_EQ(Environment(4)->GetTransform().Position(), Vec3(400, 0, 0));
  EXPECT_EQ(PlayerAt(), Vec3(0, 0, 0));
  Frames(1);
  EXPECT_EQ(Count("Level is -3"), 1);
  EXPECT_EQ(Named("Statement").GetComponent<Text>()->text, "");
}

TEST_F(LevelSetupTest, KillCounterTakesItsTotalOnTheFirstFrameAndFromEachNewCount) {
  // The first total is the level's first wave (four), whatever starting count the scene gives.
  Load("Levels.json");
  ObjectiveHandler::instance->Enemies = 9;
  Frames(1);
  EXPECT_EQ(Named("Kills").GetComponent<Text>()->text, "4 / 4");
  ObjectiveHandler::instance->Enemies = 2;
  Frames(1);
  EXPECT_EQ(Named("Kills").GetComponent<Text>()->text, "2 / 4");
  // The next wave's count is a new total, larger or smaller than the first, also when the scene
  // completed an objective before its count ran out; the kill that completes one is not.
  struct Step {
    int progress, left;
    const char* shown;
  };
  for (auto [progress, left, shown] : {Step{0, 0, "0 / 4"}, {1, 6, "6 / 6"}, {1, 5, "5 / 6"}, {2, 5, "5 / 6"},
                                       {2, 1, "1 / 1"}, {3, 0, "0 / 1"}, {3, 3, "3 / 3"}}) {
    ObjectiveHandler::instance->Progress = progress;
    ObjectiveHandler::instance->Enemies = left;
    Frames(1);
    EXPECT_EQ(Named("Kills").GetComponent<Text>()->text, shown) << "objective " << progress << ", " << left << " left";
  }
}

TEST_F(LevelSetupTest, IntroShowsItsObjectsThenBeginsTheListAndGoes) {
  Load("Levels.json");
  EXPECT_TRUE(Named("IntroA").ActiveSelf());
  EXPECT_TRUE(Named("IntroB").ActiveSelf());
  // DontRotate false: the camera keeps its own rotation even with a marker.
  EXPECT_NEAR(Named("Camera").GetTransform().EulerAngles().y, 30, 1e-3);
  RunFor(2.9);
  EXPECT_TRUE(Named("IntroA").ActiveSelf());
  RunFor(0.2);
  EXPECT_FALSE(Named("IntroA").ActiveSelf());
  // IntroB is the first objective's object: hidden by the intro, shown by the list.
  EXPECT_TRUE(Named("IntroB").ActiveSelf());
  EXPECT_EQ(ObjectiveHandler::instance->Enemies, 4);
  EXPECT_EQ(Named("Intro").GetComponent<LevelIntro>(), nullptr);
  RunFor(4);
  EXPECT_EQ(Count("Level is 0"), 1);
}

TEST_F(LevelSetupTest, IntroTurnsTheCameraToTheMarkerWhenAsked) {
  Load("Levels.json");
  auto* intro = Named("Intro").GetComponent<LevelIntro>();
  intro->DontRotate = true;
  intro->SetEnabled(false);
  intro->SetEnabled(true);
  EXPECT_NEAR(Named("Camera").GetTransform().EulerAngles().y, 90, 1e-3);
}

}  // namespace
}  // namespace rw
