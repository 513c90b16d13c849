// `rotwatch --headless --autoplay --scene NAME` plays the mission and says how it ended.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/store/SettingsDb.h"
#include "support/RunRotwatch.h"

namespace rw {
namespace {

namespace fs = std::filesystem;
using test::Quoted;

class AutoplayCliTest : public ::testing::Test {
 protected:
  fs::path dir_ = fs::temp_directory_path() / ("rotwatch-autoplay-" + std::to_string(getpid()));
  void SetUp() override { fs::create_directories(dir_); }
  void TearDown() override { fs::remove_all(dir_); }
  // A store as the main menu leaves it for a mode.
  std::string StoreFor(const std::string& modeKey) {
    const std::string path = (dir_ / (modeKey + ".db")).string();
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
  for (const Case& c : cases) {
    test::Result r = test::Rotwatch("--headless --autoplay --seed 1 --scene " + Quoted(c.scene) + " --store " +
                                    Quoted(StoreFor(c.mode)));
    EXPECT_EQ(r.status, 0) << c.scene << " " << c.mode << "\n" << r.output.substr(r.output.size() > 2000 ? r.output.size() - 2000 : 0);
    EXPECT_NE(r.output.find("autoplay: won (success dialog), "), std::string::npos) << c.scene;
    EXPECT_NE(r.output.find(" seconds left"), std::string::npos) << c.scene;
  }
}

TEST_F(AutoplayCliTest, AScreenWithNoMissionEndsTheRunAsBadUsage) {
  test::Result r = test::Rotwatch("--headless --autoplay --scene MainMenu --store :memory:");
  EXPECT_EQ(r.status, 2) << r.output;
  EXPECT_NE(r.output.find("autoplay: the scene \"MainMenu\" has no mission to play"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace rw
