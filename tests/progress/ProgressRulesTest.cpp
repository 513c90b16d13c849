/*
 * Checks the rules that turn stored integers into game progress: reading and clamping settings,
 * opening levels after a win, counting failures, choosing a mode and owning a weapon. The tests
 * seed keys through SettingsStore, call one rule, then read the keys back, using Store::HasKey
 * where a missing key must be told apart from a stored 0. The store-backed tests begin with their
 * own MemoryStore, while the level index is static state that its test resets at the end.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/Store.h"
#include "progress/GlobalScripts.h"
#include "progress/ProgressRules.h"
#include "progress/SettingsStore.h"
#include "support/MemoryStore.h"

namespace rw {
namespace {

TEST(SettingsStoreTest, AbsentKeysReadTheDefaultAndClampRepairsBothWays) {
  test::MemoryStore store;
  EXPECT_EQ(SettingsStore::ReadInt("LevelScore"), 0);
  EXPECT_EQ(SettingsStore::ReadInt("LevelScore", 7), 7);
  // Reading with a default must not create the key.
  EXPECT_FALSE(Store::HasKey("LevelScore"));
  // "Tank2" holding 0, 5 and 14 opens 1, 5 and 10 levels and keeps that stored.
  for (auto [stored, open] : std::vector<std::pair<int, int>>{{0, 1}, {5, 5}, {14, 10}, {-3, 1}}) {
    SettingsStore::WriteInt("Tank2", stored);
    EXPECT_EQ(SettingsStore::ClampStoredInt("Tank2", 1, 10), open) << stored;
    EXPECT_EQ(SettingsStore::ReadInt("Tank2"), open) << stored;
  }
  // A fresh key is created by the clamp.
  EXPECT_EQ(SettingsStore::ClampStoredInt("LevelOpen", 1, 3), 1);
  EXPECT_TRUE(Store::HasKey("LevelOpen"));
  // Within range nothing is written.
  EXPECT_EQ(SettingsStore::ClampStoredInt("Enviroment", 0, 3), 0);
  EXPECT_FALSE(Store::HasKey("Enviroment"));
}

// A win opens a level when the stored count equals level + 1: level 2 with 3 open gives 4, but
// with 7 open it changes nothing. Levels 12 and -1 also satisfy that equation and still leave the
// count alone, so the level's range matters too.
TEST(ProgressRulesTest, WinningTheHighestOpenLevelOpensTheNext) {
  struct Case {
    int level;
    std::map<std::string, int> before;
    std::map<std::string, int> after;  // absent keys are expected absent
  };
  const std::vector<Case> cases = {
      {2, {{"Mode2", 1}, {"Tank2", 3}}, {{"Tank2", 4}}},
      {2, {{"Mode2", 1}, {"Tank2", 7}}, {{"Tank2", 7}}},
      {9, {{"Mode1", 1}, {"Tank1", 10}}, {{"Tank1", 11}}},
      {12, {{"Mode1", 1}, {"Tank1", 13}}, {{"Tank1", 13}}},
      {-1, {{"Mode1", 1}, {"Tank1", 0}}, {{"Tank1", 0}}},
      // Both flags left on after the main menu: both modes open their next level.
      {0, {{"Mode1", 1}, {"Mode3", 1}, {"Tank1", 1}, {"Tank3", 1}}, {{"Tank1", 2}, {"Tank3", 2}}},
      // A mode whose flag is not exactly 1 is skipped.
      {0, {{"Mode1", 2}, {"Tank1", 1}}, {{"Tank1", 1}}},
  };
  for (const Case& c : cases) {
    test::MemoryStore store;
    for (auto& [k, v] : c.before) SettingsStore::WriteInt(k, v);
    ProgressRules::UnlockAfterWin(c.level);
    for (auto& [k, v] : c.after) EXPECT_EQ(SettingsStore::ReadInt(k), v) << k << " after level " << c.level;
    // Modes without a count beforehand must not gain one.
    for (const char* k : {"Tank1", "Tank2", "Tank3", "Tank4"})
      if (!c.before.count(k)) {
        EXPECT_FALSE(Store::HasKey(k)) << k;
      }
  }
}

// The count wraps to 0 at the fifth failure. A stored 99 also lands on 0, while -5 simply steps to
// -4.
TEST(ProgressRulesTest, FailureCounterCyclesThroughFive) {
  test::MemoryStore store;
  std::vector<int> seen;
  for (int i = 0; i < 6; ++i) seen.push_back(ProgressRules::CountFailure());
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 0, 1}));
  SettingsStore::WriteInt("onfail", 99);
  EXPECT_EQ(ProgressRules::CountFailure(), 0);
  SettingsStore::WriteInt("onfail", -5);
  EXPECT_EQ(ProgressRules::CountFailure(), -4);
}

TEST(ProgressRulesTest, ModeSelectionIsOneHotAndOwnershipNeedsBothFlags) {
  test::MemoryStore store;
  SettingsStore::WriteInt("Mode1", 1);
  ProgressRules::SelectMode(3);
  EXPECT_EQ(SettingsStore::ReadInt("Mode1"), 0);
  EXPECT_EQ(SettingsStore::ReadInt("Mode3"), 1);
  // Selecting mode 3 writes the keys of unselected modes too, even one that was absent.
  EXPECT_TRUE(Store::HasKey("Mode4"));

  EXPECT_FALSE(ProgressRules::OwnsWeapon(1));
  SettingsStore::WriteInt("Snipper", 1);
  EXPECT_FALSE(ProgressRules::OwnsWeapon(1));
  SettingsStore::WriteInt("Count1", 1);
  EXPECT_TRUE(ProgressRules::OwnsWeapon(1));
  EXPECT_EQ(ProgressRules::WeaponSlot(1), 7);
}

// The result is the index modulo ten, so 37 gives 7 and 10 gives 0.
TEST(GlobalScriptsTest, LevelInModeTreatsModesAlike) {
  for (int n : {7, 17, 27, 37}) {
    GlobalScripts::CurrLevelIndex = n;
    EXPECT_EQ(GlobalScripts::LevelInMode(), 7);
  }
  GlobalScripts::CurrLevelIndex = 10;
  EXPECT_EQ(GlobalScripts::LevelInMode(), 0);
  GlobalScripts::Reset();
  EXPECT_EQ(GlobalScripts::CurrLevelIndex, 0);
}

}  // namespace
}  // namespace rw
