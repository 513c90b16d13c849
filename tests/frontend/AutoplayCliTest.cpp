// `rotwatch --headless --autoplay --scene NAME` plays the mission and says how it ended.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/store/SettingsDb.h"
#include "support/RunRotwatch.h"

namespace rw {
namespace {

namespace fs = std::filesystem;
using test::Quoted;

// Runs the rotwatch program through test::Rotwatch and judges each run by its exit status and the
// text it prints. Where a mission is to be played, StoreFor first writes a settings file that
// picks the mode, and the command line names that file. The fixture's folder holds those files and
// the edited asset copies, and goes away after each test.
class AutoplayCliTest : public ::testing::Test {
 protected:
  fs::path dir_ = fs::temp_directory_path() / ("rotwatch-autoplay-" + std::to_string(getpid()));
  void SetUp() override { fs::create_directories(dir_); }
  void TearDown() override { fs::remove_all(dir_); }
  // A store as the main menu leaves it for a mode.
  std::string StoreFor(const std::string& modeKey, const std::string& tag = "") {
    // The tag keeps runs of the same mode on separate files: "Mode1-footsteps.db" and
    // "Mode1-footsteps-silent.db" share no state.
    const std::string path = (dir_ / (modeKey + tag + ".db")).string();
    auto db = SettingsDb::Open(path);
    db->Set(modeKey, 1);
    return path;
  }
};

TEST_F(AutoplayCliTest, WinsLevelOneOfEachModeAndExitsZeroWithTheSecondsLeft) {
  struct Case {
    const char* scene;
    const char* mode;
  } cases[] = {{"GamePlay 1", "Mode1"}, {"GamePlay 2", "Mode2"}, {"GamePlay", "Mode3"}, {"GamePlay", "Mode4"}};
  // The last two cases name the same scene, so only the key set in the store tells Mode3 from
  // Mode4.
  for (const Case& c : cases) {
    test::Result r = test::Rotwatch("--headless --autoplay --seed 1 --scene " + Quoted(c.scene) + " --store " +
                                    Quoted(StoreFor(c.mode)));
    // Shows at most the last 2000 characters. Without the size check, 500 - 2000 would wrap to a
    // huge offset and substr would throw.
    EXPECT_EQ(r.status, 0) << c.scene << " " << c.mode << "\n" << r.output.substr(r.output.size() > 2000 ? r.output.size() - 2000 : 0);
    EXPECT_NE(r.output.find("autoplay: won (success dialog), "), std::string::npos) << c.scene;
    EXPECT_NE(r.output.find(" seconds left"), std::string::npos) << c.scene;
  }
}

// A sound must never change what happens: with a sound taken off (the player's footsteps, the
// zombies' groans), the bot plays every frame the same (the same log, line for line).
TEST_F(AutoplayCliTest, SoundsChangeNothingTheBotDoes) {
  struct Sound {
    const char* name;
    std::vector<const char*> templates;
    const char* component;
    const char* field;
  } sounds[] = {{"footsteps", {"Player"}, "FirstPersonMotor", "footsteps"},
                {"groans", {"Zombie", "ZombieRunner", "ZombieBrute"}, "NpcBrain", "groanSound"}};
  for (const Sound& sound : sounds) {
    const fs::path silent = dir_ / (std::string("assets-") + sound.name);
    fs::copy(ROTWATCH_ASSETS_DIR, silent, fs::copy_options::recursive);
    for (const char* name : sound.templates) {
      const fs::path path = silent / "templates" / (std::string(name) + ".json");
      nlohmann::json doc = nlohmann::json::parse(std::ifstream(path));
      int cleared = 0;
      // A std::function, because the lambda calls itself by name. The ASSERT inside leaves only
      // the current call, not the test; the count then stays short and the check after the walk
      // stops the test.
      std::function<void(nlohmann::json&)> clear = [&](nlohmann::json& j) {
        if (j.is_object() && j.value("type", "") == sound.component && j.contains("fields") &&
            j["fields"].contains(sound.field)) {
          ASSERT_FALSE(j["fields"][sound.field].empty()) << name << " has no " << sound.name;
          j["fields"].erase(sound.field);
          ++cleared;
        }
        if (j.is_structured())
          for (auto& child : j) clear(child);
      };
      clear(doc);
      // With nothing cleared, both runs would use equal assets and the comparison would prove
      // nothing.
      ASSERT_EQ(cleared, 1) << name;
      // The temporary stream closes at the end of this statement, so the file is complete before
      // the program reads it.
      std::ofstream(path) << doc.dump(1);
    }
    struct Case {
      const char* scene;
      const char* mode;
    } cases[] = {{"GamePlay 1", "Mode1"}, {"GamePlay", "Mode4"}};
    for (const Case& c : cases) {
      const std::string args = "--headless --autoplay --seed 1 --scene " + Quoted(c.scene) + " --store ";
      const std::string tag = std::string("-") + sound.name;
      test::Result heard = test::Rotwatch(args + Quoted(StoreFor(c.mode, tag)));
      test::Result silentRun =
          test::Rotwatch(args + Quoted(StoreFor(c.mode, tag + "-silent")) + " --assets " + Quoted(silent.string()));
      EXPECT_EQ(heard.status, 0) << sound.name << " " << c.mode;
      // Store and asset paths differ between the two runs, so the output must not mention them
      // either.
      EXPECT_EQ(silentRun.output, heard.output) << sound.name << " " << c.mode;
    }
  }
}

TEST_F(AutoplayCliTest, AScreenWithNoMissionEndsTheRunAsBadUsage) {
  test::Result r = test::Rotwatch("--headless --autoplay --scene MainMenu --store :memory:");
  EXPECT_EQ(r.status, 2) << r.output;
  // Status 2 alone could come from another error, so the message must name the scene too.
  EXPECT_NE(r.output.find("autoplay: the scene \"MainMenu\" has no mission to play"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace rw
