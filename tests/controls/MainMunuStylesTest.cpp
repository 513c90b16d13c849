// The options menu's styles: the toggles' colours as made and as switched, the scenario buttons
// greyed without their groups, and the sizes taken from the screen. Run through the game as a
// drive script, so the styles are read as a script or a player would see them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/RunRotwatch.h"

namespace rw {
namespace {

namespace fs = std::filesystem;
using test::Quoted;

class MainMunuStylesTest : public ::testing::Test {
 protected:
  fs::path dir_ = fs::temp_directory_path() / ("rotwatch-menustyles-" + std::to_string(getpid()));
  void SetUp() override { fs::create_directories(dir_); }
  void TearDown() override { fs::remove_all(dir_); }
  // Opens the menu over the fixture's mission, then runs checks.
  test::Result Run(const std::string& fixture, const std::string& checks) {
    const fs::path script = dir_ / "styles.drive";
    std::ofstream(script) << "store clear\nload " << ROTWATCH_TEST_DIR << "/fixtures/player/" << fixture
                          << "\nframes 1\nwait 0.6\ncall GameManager1.StartGame\nkey press Escape\nframes 2\n"
                          << checks;
    return test::Rotwatch("--headless --seed 1 --store :memory: --drive " + Quoted(script.string()));
  }
};

// The player template's colours: plain text, a toggle that is on, and the fixed gray and white.
#define GRAY "(0.5, 0.5, 0.5, 1)"
#define WHITE "(1, 1, 1, 1)"
#define TEXT "(0.93, 0.93, 0.88, 1)"
#define ON "(0.98, 0.72, 0.2, 1)"

std::string AllStates(const std::string& style, const char* colour) {
  std::string out;
  for (const char* state : {"normal", "active", "hover"})
    out += "expect MainMunu@Player." + style + "." + state + ".textColor ~= " + colour + "\n";
  return out;
}

TEST_F(MainMunuStylesTest, TogglesAreGrayWhenOffAndTakeTheActiveColourWhenSwitchedOn) {
  std::string checks;
  for (const char* s : {"toggleButtonStyle1", "toggleButtonStyle2", "toggleButtonStyle3"}) checks += AllStates(s, GRAY);
  checks +=
      "expect MainMunu@Player.mainButtonSyle.normal.textColor ~= " TEXT "\n"
      "expect MainMunu@Player.mainButtonSyle.active.textColor ~= " TEXT "\n"
      "expect MainMunu@Player.mainButtonSyle.hover.textColor ~= " WHITE "\n"
      "expect MainMunu@Player.mapButtonStyle.normal.textColor ~= " TEXT "\n"
      "expect MainMunu@Player.mapButtonStyle.hover.textColor ~= " WHITE "\n"
      "expect MainMunu@Player.titleStyle.normal.textColor ~= " WHITE "\n"
      // 0.025 and 0.022 of a 1280-wide screen, to the nearest whole size.
      "expect MainMunu@Player.mapButtonStyle.fontSize == 32\n"
      "expect MainMunu@Player.toggleButtonStyle2.fontSize == 32\n"
      "expect MainMunu@Player.titleStyle.fontSize == 28\n"
      "gui \"Invulnerable\"\ngui \"Hunger and Thirst\"\ngui \"Free Aim Zooming\"\n";
  for (const char* s : {"toggleButtonStyle1", "toggleButtonStyle2", "toggleButtonStyle3"}) checks += AllStates(s, ON);
  checks += "gui \"Invulnerable\"\n" + AllStates("toggleButtonStyle1", GRAY) + AllStates("toggleButtonStyle2", ON);
  // Hidden and shown again, the styles keep what the toggles made of them.
  checks += "gui \"Resume Game\"\nframes 1\nkey press Escape\nframes 2\n" + AllStates("toggleButtonStyle1", GRAY) +
            AllStates("toggleButtonStyle3", ON);
  const test::Result r = Run("PlayerMenu.json", checks);
  EXPECT_EQ(r.status, 0) << r.output;
}

TEST_F(MainMunuStylesTest, WithoutItsGroupsTheScenarioButtonsAreGray) {
  const test::Result r = Run("PlayerRange.json", "expect MainMunu@Player.npcGoupsNull == true\n" +
                                                     AllStates("mapButtonStyle", GRAY) +
                                                     "expect MainMunu@Player.mainButtonSyle.hover.textColor ~= " WHITE "\n");
  EXPECT_EQ(r.status, 0) << r.output;
}

}  // namespace
}  // namespace rw
