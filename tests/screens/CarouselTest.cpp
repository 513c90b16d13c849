// The character carousel's arrow keys and the story intro's hand-over on game time.
#include <gtest/gtest.h>

#include "engine/io/EngineIo.h"
#include "platform/Time.h"
#include "progress/SettingsStore.h"
#include "screens/HorseSelection.h"
#include "screens/ScreenFixture.h"
#include "screens/levelstarter.h"

namespace rw {
namespace {

// Steps wrap at both ends: Right from model 2 shows model 0, and Left from 0 shows 2. A step costs
// two clicks, so four steps reach 8.
TEST(HorseSelectionTest, ArrowKeysStepAndClickTwice) {
  test::ScreenFixture f;
  EngineIo& io = f.tw.world.Install<EngineIo>();
  HorseSelection& carousel = f.Screen<HorseSelection>("Carousel");
  carousel.buttonSound = f.click;
  for (int i = 0; i < 3; ++i) carousel.GOList.push_back(&f.Object("Model" + std::to_string(i)));
  carousel.nextbtn = &f.Object("Next", false);
  carousel.textselect = &f.TextObject("Caption");
  carousel.textselect->text = "Pick one";
  // The fields are filled in before this first frame, which is when the screen sets up its opening
  // view.
  f.Frames(1);
  EXPECT_EQ(f.Clicks(), 0) << "the first model shows without a click";
  EXPECT_TRUE(carousel.nextbtn->ActiveSelf());
  EXPECT_EQ(carousel.textselect->text, "");

  struct Step {
    const char* key;
    int shown;
    int clicks;
  };
  for (Step s : {Step{"Right", 1, 2}, Step{"Right", 2, 4}, Step{"Right", 0, 6}, Step{"Left", 2, 8}}) {
    io.Input().PressKey(s.key);
    f.Frames(1);
    // Exactly one of the three models may be active after a step.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(carousel.GOList[i]->ActiveSelf(), i == s.shown) << s.key << " model " << i;
    EXPECT_EQ(SettingsStore::ReadInt("SelectedHorse"), s.shown);
    EXPECT_EQ(f.Clicks(), s.clicks);
  }
  f.Frames(1);
  EXPECT_EQ(f.Clicks(), 8) << "a key that was let go does nothing";
}

// Frames are 0.1 seconds long, so 300 paused frames offer 30 seconds that must not count. At scale
// 1, 195 frames make 19.5 seconds with the intro still holding, and 10 more pass the twenty-second
// mark.
TEST(LevelstarterTest, TheIntroHandsOverAfterTwentySecondsOfGameTime) {
  test::ScreenFixture f;
  Time::SetScale(1);
  levelstarter& intro = f.Object("Intro").AddComponent<levelstarter>();
  intro.startstory = &f.Object("Story", false);
  intro.gameplay = &f.Object("Gameplay", false);
  intro.controls = &f.Object("Controls", false);
  f.Frames(1);
  EXPECT_TRUE(intro.startstory->ActiveSelf());
  Time::SetScale(0);
  for (int i = 0; i < 300; ++i) f.tw.world.Frame(0.1);
  EXPECT_TRUE(intro.startstory->ActiveSelf()) << "a paused game holds the intro";
  Time::SetScale(1);
  for (int i = 0; i < 195; ++i) f.tw.world.Frame(0.1);
  EXPECT_FALSE(intro.gameplay->ActiveSelf());
  for (int i = 0; i < 10; ++i) f.tw.world.Frame(0.1);
  // The story goes off as the gameplay and controls come on.
  EXPECT_FALSE(intro.startstory->ActiveSelf());
  EXPECT_TRUE(intro.gameplay->ActiveSelf());
  EXPECT_TRUE(intro.controls->ActiveSelf());
}

}  // namespace
}  // namespace rw
