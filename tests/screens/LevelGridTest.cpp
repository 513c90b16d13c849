// The level grids: which canvases show, how many levels open for the stored counts, the level
// numbers the buttons write and when their scene load is due.
#include <gtest/gtest.h>

#include <array>
#include <map>

#include "platform/Time.h"
#include "progress/GlobalScripts.h"
#include "progress/SettingsStore.h"
#include "screens/MissionFourSelection.h"
#include "screens/MissionOneSelection.h"
#include "screens/MissionThreeSelection.h"
#include "screens/MissionTwoSelection.h"
#include "screens/ScreenFixture.h"

namespace rw {
namespace {

// Builds the combined grid with its four canvases and entry lists, ready for the first frame. The
// arrays index them by mode minus one, so tests can loop over modes instead of naming the numbered
// fields.
struct CombinedGrid : test::ScreenFixture {
  MissionOneSelection* grid = nullptr;
  GameObject* canvas[4] = {};
  List<Ref<GameObject>>* lists[4] = {};

  explicit CombinedGrid(const std::map<std::string, int>& keys, int entries = 10) {
    GlobalScripts::Reset();
    // The keys are stored before the grid exists, so they are in place when its first frame reads
    // them.
    for (auto& [k, v] : keys) SettingsStore::WriteInt(k, v);
    // The game starts paused so that a test can see the grid set the scale back to 1.
    Time::SetScale(0);
    grid = &Screen<MissionOneSelection>("Grid");
    grid->buttonSound = click;
    grid->back = &Object("Back");
    grid->button_back = &Object("BackButton");
    grid->loading = &Object("Loading", false);
    // These two tables must stay in the same mode order, because one index walks both.
    Ref<GameObject>* canvases[] = {&grid->levelSelectionCanvas1, &grid->levelSelectionCanvas2,
                                   &grid->levelSelectionCanvas3, &grid->levelSelectionCanvas4};
    List<Ref<GameObject>>* contents[] = {&grid->levelsContent1, &grid->levelsContent2, &grid->levelsContent3,
                                         &grid->levelsContent4};
    for (int m = 0; m < 4; ++m) {
      canvas[m] = &Object("Canvas" + std::to_string(m + 1), false);
      *canvases[m] = canvas[m];
      *contents[m] = Entries("Mode" + std::to_string(m + 1) + " Level", entries);
      lists[m] = contents[m];
    }
  }
};

// One row of stored keys with the expected result after the first frame. The lines are compared as
// a whole, so an extra or reordered message fails the case.
struct GridCase {
  const char* what;
  std::map<std::string, int> keys;
  std::array<int, 4> open;                 // unlocked levels per mode; 0 with its canvas hidden
  std::map<std::string, int> stored;       // -1: absent
  std::vector<std::string> lines;
};

// A mode takes part just when its flag equals 1, and its count is then clamped to 1 to 10 and
// stored: 0 becomes 1 and 14 becomes 10. Modes left out keep their keys as they were, so "Tank2"
// stays absent on a fresh install and "Tank1" keeps 3 when its flag is 2.
TEST(MissionOneSelectionTest, SelectedModesShowTheirCanvasWithTheClampedOpenLevels) {
  const std::vector<GridCase> cases = {
      {"fresh install in mode 1", {{"Mode1", 1}}, {1, 0, 0, 0}, {{"Tank1", 1}, {"Tank2", -1}}, {"Open Tanks1 Level: 1"}},
      {"Tank2 at 0", {{"Mode2", 1}, {"Tank2", 0}}, {0, 1, 0, 0}, {{"Tank2", 1}}, {"Open Tanks2 Level: 1"}},
      {"Tank2 at 5", {{"Mode2", 1}, {"Tank2", 5}}, {0, 5, 0, 0}, {{"Tank2", 5}}, {"Open Tanks2 Level: 5"}},
      {"Tank2 at 14", {{"Mode2", 1}, {"Tank2", 14}}, {0, 10, 0, 0}, {{"Tank2", 10}}, {"Open Tanks2 Level: 10"}},
      {"mode 4 reads its own key", {{"Mode4", 1}, {"Tank2", 5}}, {0, 0, 0, 1}, {{"Tank4", 1}, {"Tank2", 5}},
       {"Open Tanks4 Level: 1"}},
      {"Tank3 at 12", {{"Mode3", 1}, {"Tank3", 12}}, {0, 0, 10, 0}, {{"Tank3", 10}}, {"Open Tanks3 Level: 10"}},
      {"modes 1 and 3 both left on", {{"Mode1", 1}, {"Mode3", 1}, {"Tank1", 2}, {"Tank3", 4}}, {2, 0, 4, 0},
       {{"Tank1", 2}, {"Tank3", 4}}, {"Open Tanks1 Level: 2", "Open Tanks3 Level: 4"}},
      {"a flag that is not 1", {{"Mode1", 2}, {"Tank1", 3}}, {0, 0, 0, 0}, {{"Tank1", 3}}, {}},
  };
  for (const GridCase& c : cases) {
    SCOPED_TRACE(c.what);
    CombinedGrid g(c.keys);
    g.Frames(1);
    EXPECT_EQ(Time::Scale(), 1);
    for (int m = 0; m < 4; ++m) {
      EXPECT_EQ(g.canvas[m]->ActiveSelf(), c.open[m] > 0) << "mode " << m + 1;
      EXPECT_EQ(test::UnlockedCount(*g.lists[m]), c.open[m]) << "mode " << m + 1;
    }
    for (auto& [k, v] : c.stored) {
      if (v == -1)
        EXPECT_FALSE(Store::HasKey(k)) << k;
      else
        EXPECT_EQ(SettingsStore::ReadInt(k), v) << k;
    }
    EXPECT_EQ(g.tw.Lines(), c.lines);
  }
}

// Button numbers start at one and level indexes at zero, so the fourth button writes 3. No frame
// runs after the press, which is why the scene load can still be seen pending.
TEST(MissionOneSelectionTest, LevelButtonsWriteZeroToNineAndLoadOnTheNextFrame) {
  CombinedGrid g({{"Mode2", 1}, {"Tank2", 10}});
  g.Frames(1);
  g.grid->OnBtnLevel4();
  EXPECT_EQ(GlobalScripts::CurrLevelIndex, 3);
  EXPECT_TRUE(g.grid->loading->ActiveSelf());
  EXPECT_FALSE(g.grid->back->ActiveSelf());
  EXPECT_FALSE(g.grid->button_back->ActiveSelf());
  EXPECT_TRUE(g.grid->IsCallPending("NextScene"));
  EXPECT_EQ(g.Clicks(), 1);

  void (MissionOneSelection::*levels[])() = {
      &MissionOneSelection::OnBtnLevel1, &MissionOneSelection::OnBtnLevel2, &MissionOneSelection::OnBtnLevel3,
      &MissionOneSelection::OnBtnLevel4, &MissionOneSelection::OnBtnLevel5, &MissionOneSelection::OnBtnLevel6,
      &MissionOneSelection::OnBtnLevel7, &MissionOneSelection::OnBtnLevel8, &MissionOneSelection::OnBtnLevel9,
      &MissionOneSelection::OnBtnLevel10};
  // Going down from 9 makes every expected index differ from the one before it, so a button that
  // wrote nothing would be caught.
  for (int i = 9; i >= 0; --i) {
    (g.grid->*levels[i])();
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, i);
  }
  EXPECT_EQ(g.tw.Lines().back(), "Open Tanks2 Level: 10") << "mode 2 logs nothing on the way to its scene";
}

// Mode 1 wants 5 levels but has 3 entries: those three open, then the pass fails at the fourth and
// leaves a diagnostic. Mode 2 would have had enough entries for its 2 levels, yet it is never
// reached.
TEST(MissionOneSelectionTest, AShortEntryListStopsTheUnlockPassThere) {
  CombinedGrid g({{"Mode1", 1}, {"Mode2", 1}, {"Tank1", 5}, {"Tank2", 2}}, 3);
  g.Frames(2);
  EXPECT_EQ(test::UnlockedCount(*g.lists[0]), 3);
  EXPECT_EQ(test::UnlockedCount(*g.lists[1]), 0) << "later modes wait behind the missing entry";
  EXPECT_FALSE(g.tw.Diagnostics().empty());
}

// Shared check for the grids that serve one mode. T must offer the same field and button names,
// and firstLevelNumber is the index its first button writes, so with 10 the fourth button gives 13
// and the tenth 19.
template <class T>
void CheckSingleModeGrid(int mode, int firstLevelNumber) {
  test::ScreenFixture f;
  GlobalScripts::Reset();
  const std::string key = "Tank" + std::to_string(mode);
  SettingsStore::WriteInt(key, 12);
  // The flag of mode 1 is set on purpose, though none of these grids serves that mode, to show
  // that flags are ignored.
  SettingsStore::WriteInt("Mode1", 1);
  Time::SetScale(1);
  T& grid = f.Screen<T>("Grid");
  grid.buttonSound = f.click;
  grid.back = &f.Object("Back");
  grid.backBtn = &f.Object("BackButton");
  grid.loading = &f.Object("Loading", false);
  grid.levelsContent = f.Entries("Level", 10);
  f.Frames(1);
  // The logged count is the stored 12, while levelOpen and the key hold the clamped 10.
  EXPECT_EQ(f.tw.Lines(), (std::vector<std::string>{"12"}));
  EXPECT_EQ(grid.levelOpen, 10);
  EXPECT_EQ(SettingsStore::ReadInt(key), 10);
  EXPECT_EQ(test::UnlockedCount(grid.levelsContent), 10) << "mode flags play no part";

  grid.OnBtnLevel1();
  EXPECT_EQ(GlobalScripts::CurrLevelIndex, firstLevelNumber);
  grid.OnBtnLevel4();
  EXPECT_EQ(GlobalScripts::CurrLevelIndex, firstLevelNumber + 3);
  grid.OnBtnLevel10();
  EXPECT_EQ(GlobalScripts::CurrLevelIndex, firstLevelNumber + 9);
  EXPECT_TRUE(grid.loading->ActiveSelf());
  EXPECT_FALSE(grid.backBtn->ActiveSelf());
  EXPECT_FALSE(grid.back->ActiveSelf());
  EXPECT_EQ(f.Clicks(), 3);
  // Ten seconds of game time: a paused game never gets there.
  Time::SetScale(0);
  // 200 frames of 0.1 seconds are twice the ten-second delay, yet at scale 0 the call must still
  // be waiting.
  for (int i = 0; i < 200; ++i) f.tw.world.Frame(0.1);
  EXPECT_TRUE(grid.IsCallPending("NextScene"));
}

// First indexes are (mode - 1) x 10, which gives modes 2 to 4 the ranges 10-19, 20-29 and 30-39,
// following the 0-9 of mode 1.
TEST(SingleModeGridTest, EachGridWritesItsModesLevelNumbersAndWaitsOnGameTime) {
  CheckSingleModeGrid<MissionTwoSelection>(2, 10);
  CheckSingleModeGrid<MissionThreeSelection>(3, 20);
  CheckSingleModeGrid<MissionFourSelection>(4, 30);
}

}  // namespace
}  // namespace rw
