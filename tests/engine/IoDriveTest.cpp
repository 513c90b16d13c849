// The drive language's input and UI commands: what they refuse, and how.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/drive/DriveFixtures.h"
#include "engine/drive/Driver.h"
#include "engine/io/EngineIo.h"
#include "support/TestSupport.h"

namespace rw {
namespace {

class IoDriveTest : public ::testing::Test {
 protected:
  IoDriveTest() { RegisterDriveLanguage(Registry::Get()); }
  int Run(const std::string& script) {
    out.str("");
    DriveSetup setup{std::string(ROTWATCH_TEST_DIR) + "/drive/inline.drive",
                     [this] {
                       if (!tw.world.Running()) return false;
                       tw.world.Frame();
                       return true;
                     },
                     &out};
    Driver driver(tw.world, setup);
    return driver.Run("load ../fixtures/io/ui.json\nframes 1\n" + script);
  }
  test::TestWorld tw;
  EngineIo& io = tw.world.Install<EngineIo>();
  std::ostringstream out;
};

TEST_F(IoDriveTest, CommandsThatTheGameRefusesFailWithTheReason) {
  struct Case {
    const char* script;
    int status;
    const char* output;
  } cases[] = {
      {"press Locked", 1, "the button \"Locked\" is not interactable"},
      {"set Canvas.enabled false\npress Play", 1, "the button \"Play\" is not shown"},
      {"set Canvas.active false\npress Play", 1, "the object \"Play\" is hidden"},
      {"press Nobody", 1, "no object named \"Nobody\""},
      {"press Panel", 1, "the object \"Panel\" has no Button"},
      {"gui \"Pause\"", 1, "no GUI button \"Pause\" in the last pass (buttons: \"Resume\")"},
      {"set FixtureIoPanel@Panel.buttonRect (0, 0, 0, 0)\nframes 1\ngui \"Resume\"", 1, "was not under the click"},
      {"tapobject Nobody", 1, "no object named \"Nobody\""},
      {"press Play\nexpect log \"Play pressed\"", 0, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.script), c.status) << c.script << "\n" << out.str();
    EXPECT_NE(out.str().find(c.output), std::string::npos) << c.script << "\n" << out.str();
  }
}

TEST_F(IoDriveTest, MalformedCommandsAreBadLines) {
  const char* scripts[] = {
      "tap 1",          "tap x 2",         "touch 1 flying 0 0", "touch 1.5 began 0 0", "key sideways P",
      "button hold Jump", "axis Horizontal", "screen 0 10",      "press",               "gui",
      "autoplay",         "autoplay maybe",  "autoplay on off",
  };
  for (const char* s : scripts) EXPECT_EQ(Run(s), 2) << s << "\n" << out.str();
}

}  // namespace
}  // namespace rw
