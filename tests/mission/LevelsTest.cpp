// The gameplay scenes' levels as shipped: in every scene, mode and level, the player's start, each
// zombie and grave of the level's squad and its exit lie on one walkable mesh, so zombies can come
// round the cover and a player (or the bot) can walk to the danger zone and back; and each kill
// objective counts what it brings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "combat/NPCSpawner1.h"
#include "engine/physics/PhysicsRuntime.h"
#include "engine/scene/SceneLoader.h"
#include "mission/LevelManger.h"
#include "mission/ObjectiveHandler.h"
#include "mission/TimeController.h"
#include "platform/Navigation.h"
#include "platform/Npc.h"
#include "platform/Objects.h"
#include "platform/Player.h"
#include "progress/GlobalScripts.h"
#include "progress/SettingsStore.h"
#include "support/MemoryStore.h"
#include "support/TestSupport.h"

namespace rw {
namespace {

struct LevelWorld {
  test::MemoryStore store;
  test::TestWorld tw{WorldOptions{.assetsDir = ROTWATCH_ASSETS_DIR}};
  PhysicsRuntime runtime{tw.world};
  // alsoMode: a second mode key at 1, as a return to the main menu leaves "Mode1".
  LevelWorld(const std::string& scene, int mode, int level, int alsoMode = 0) {
    if (alsoMode) SettingsStore::WriteInt("Mode" + std::to_string(alsoMode), 1);
    SettingsStore::WriteInt("Mode" + std::to_string(mode), 1);
    GlobalScripts::CurrLevelIndex = level;
    tw.world.Catalog().Load(ROTWATCH_ASSETS_DIR);
    std::vector<LoadError> errors;
    SceneLoader::LoadSharedTemplates(std::string(ROTWATCH_ASSETS_DIR) + "/templates", errors);
    EXPECT_TRUE(tw.world.LoadNow(scene)) << scene;
    // The squads are hidden until their objective, so nothing has asked for the mesh yet.
    Navigation::Rebake();
    tw.Frames(2);
  }
  GameObject* Named(std::string_view name) {
    for (auto& go : tw.world.Objects())
      if (go->Name() == name) return go.get();
    return nullptr;
  }
};

float Flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

TEST(LevelsTest, EverySquadAndExitIsReachableFromTheStart) {
  for (const char* scene : {"GamePlay 1", "GamePlay 2", "GamePlay"}) {
    for (int mode = 1; mode <= 4; ++mode) {
      for (int level = 0; level < 10; ++level) {
        LevelWorld w(scene, mode, level);
        const std::string where = std::string(scene) + " mode " + std::to_string(mode) + " level " +
                                  std::to_string(level + 1);
        ASSERT_TRUE(Navigation::HasMesh()) << where;
        GameObject* squad = w.Named("Squad M" + std::to_string(mode) + " L" + std::to_string(level + 1));
        ASSERT_NE(squad, nullptr) << where;
        const Vec3 start = w.Named("PlayerRig")->GetTransform().Position();
        int checked = 0;
        for (Transform* child : squad->GetTransform().Children()) {
          const Vec3 at = child->Position();
          Vec3 onMesh;
          ASSERT_TRUE(Navigation::SamplePosition(at, 1.5f, onMesh)) << where << ": " << child->Owner().Name();
          std::vector<Vec3> corners;
          ASSERT_TRUE(Navigation::CalculatePath(start, onMesh, corners)) << where << ": " << child->Owner().Name();
          ASSERT_FALSE(corners.empty()) << where;
          EXPECT_LT(Flat(corners.back(), onMesh), 1.0f) << where << ": no way to " << child->Owner().Name();
          ++checked;
        }
        EXPECT_GE(checked, 3) << where;
        EXPECT_TRUE(w.tw.Diagnostics().empty()) << where << ": " << w.tw.Diagnostics().front();
      }
    }
  }
}

TEST(LevelsTest, EachKillObjectiveCountsItsZombiesSpawnedOnesIncluded) {
  for (const char* scene : {"GamePlay 1", "GamePlay 2", "GamePlay"}) {
    LevelWorld w(scene, 1, 0);
    ObjectiveHandler& handler = *ObjectiveHandler::instance;
    ASSERT_EQ(handler.AllObjectives.Count(), 40) << scene;
    for (int level = 0; level < 40; ++level) {
      for (auto& objective : handler.AllObjectives[level].All) {
        ASSERT_EQ(objective.type, ObjectiveTypes::Kill) << scene;
        // Each entry is a zombie, a grave once per zombie it sends, or the exit's one report.
        int zombies = 0, graves = 0, exits = 0;
        std::vector<GameObject*> seen;
        for (auto& a : objective.AsociatedObjects) {
          GameObject& go = *a.AObject;
          if (go.GetComponent<NpcBrain>()) ++zombies;
          if (go.Name().rfind("Exit", 0) == 0) ++exits;
          if (NPCSpawner1* s = go.GetComponent<NPCSpawner1>()) {
            if (std::find(seen.begin(), seen.end(), &go) == seen.end()) graves += s->NpcsToSpawn;
            seen.push_back(&go);
          }
        }
        EXPECT_EQ(zombies + graves + exits, objective.AsociatedObjects.Count()) << scene << " level " << level + 1;
        EXPECT_TRUE(exits == 0 || objective.AsociatedObjects.Count() == 1) << scene;
      }
    }
  }
}

// Wandering enemies draw their targets around the world's middle: in every mode the environment's
// floor, the start and the free battle's hills lie there, so ghouls roam every way, not toward one wall.
TEST(LevelsTest, EveryModesLevelLiesAtTheWorldsMiddle) {
  for (int mode = 1; mode <= 4; ++mode) {
    LevelWorld w("GamePlay", mode, 10 * (mode - 1));
    GameObject* ground = w.Named("Ground");
    ASSERT_NE(ground, nullptr) << mode;
    EXPECT_LT(Flat(ground->GetTransform().Position(), Vec3(0)), 0.01f) << mode;
    EXPECT_LT(Flat(w.Named("PlayerRig")->GetTransform().Position(), Vec3(0)), 120.0f) << mode;
    GameObject* hills = w.Named("Hills M" + std::to_string(mode));
    ASSERT_NE(hills, nullptr) << mode;
    EXPECT_LT(Flat(hills->GetTransform().Position(), Vec3(0)), 120.0f) << mode;
  }
}

// The free battle reached from the main menu's Continue with mode 2 chosen earlier: "Mode1" and
// "Mode2" both read 1, and only mode 2's environment and level are in the world, not both at once.
TEST(LevelsTest, OfTwoModesOnlyTheOneThePlayerStandsInIsInTheWorld) {
  LevelWorld w("GamePlay", 2, 10, 1);
  int grounds = 0;
  for (auto& go : w.tw.world.Objects())
    if (go->Name() == "Ground" && go->ActiveInHierarchy()) ++grounds;
  EXPECT_EQ(grounds, 1);
  EXPECT_FALSE(w.Named("Mode1 Level 1")->ActiveSelf());
  EXPECT_TRUE(w.Named("Mode2 Level 1")->ActiveSelf());
  EXPECT_EQ(w.Named("PlayerRig")->GetTransform().Position(), w.Named("Mode2 Start 1")->GetTransform().Position());
  EXPECT_TRUE(w.tw.Diagnostics().empty()) << w.tw.Diagnostics().front();
}

// What one mode's level holds: the zombies and graves each wave brings by kind, and the exit.
std::vector<std::string> Meets(const Level& level) {
  std::vector<std::string> out;
  for (const Objective& objective : level.All)
    for (const AssociatedObject& a : objective.AsociatedObjects) {
      GameObject& go = *a.AObject;
      NPCSpawner1* s = go.GetComponent<NPCSpawner1>();
      out.push_back(s ? "grave every " + std::to_string(s->spawnDelay) : go.Name().substr(0, go.Name().find(' ')));
    }
  return out;
}

TEST(LevelsTest, EachModesLevelBringsItsOwnZombiesPacingAndAllowance) {
  // Level 5 of two modes of one scene: the counter, the timer and what the player meets all differ.
  struct Seen {
    std::string counter, timer;
    std::vector<std::string> meets;
  };
  auto play = [](int mode) {
    LevelWorld w("GamePlay 2", mode, 4);
    ObjectiveHandler& handler = *ObjectiveHandler::instance;
    Seen seen{LevelManger::Inatance->texttarget->text, TimeController::instance->timecounterText->text, {}};
    seen.meets = Meets(handler.AllObjectives[(mode - 1) * 10 + 4]);
    // The squad the objectives show is the mode's own.
    for (const Objective& objective : handler.AllObjectives[(mode - 1) * 10 + 4].All)
      for (const AssociatedObject& a : objective.AsociatedObjects)
        // Appended: a literal put in front of a string trips a false -Wrestrict in GCC 12's Release build.
        EXPECT_NE(a.AObject->Name().find(std::string("M").append(std::to_string(mode)).append(" L5")), std::string::npos)
            << a.AObject->Name();
    return seen;
  };
  const Seen desert = play(2), forest = play(3);
  EXPECT_NE(desert.timer, forest.timer);
  EXPECT_NE(desert.counter, forest.counter);
  EXPECT_NE(desert.meets, forest.meets);
}

// The counter takes its total before the list begins: from this level's first wave, not from the
// scene's one starting count.
TEST(LevelsTest, LevelTensCounterShowsItsFirstWaveBeforeTheListBegins) {
  LevelWorld w("GamePlay 1", 1, 9);
  const int first = ObjectiveHandler::instance->AllObjectives[9].All[0].AsociatedObjects.Count();
  ASSERT_GT(first, 3);
  EXPECT_EQ(LevelManger::Inatance->texttarget->text, std::to_string(first) + " / " + std::to_string(first));
}

TEST(LevelsTest, TheModeGridsPastTheKitsTableTakeTheScenesHitPointsByLevelWithinTheMode) {
  // Levels 10-39 (and the free battle, 10) are the scene's to set: the same curve as 0-9.
  const struct {
    int mode, level;
    float hitPoints;
  } cases[] = {{2, 10, 200}, {2, 17, 600}, {3, 23, 400}, {4, 38, 300}, {4, 39, 300}};
  for (const auto& c : cases) {
    LevelWorld w("GamePlay", c.mode, c.level);
    ASSERT_TRUE(PlayerCharacter::instance) << c.level;
    EXPECT_EQ(PlayerCharacter::instance->hitPoints, c.hitPoints) << c.level;
    EXPECT_EQ(PlayerCharacter::instance->maxHitPoints, c.hitPoints) << c.level;
    EXPECT_EQ(PlayerCharacter::instance->healthBarFull, c.hitPoints) << c.level;
  }
}

}  // namespace
}  // namespace rw
