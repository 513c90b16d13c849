// The drive language's input and UI commands: what they refuse, and how.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/drive/DriveFixtures.h"
#include "engine/drive/Driver.h"
#include "engine/io/EngineIo.h"
#include "support/TestSupport.h"

namespace rw {
namespace {

// Runs short drive scripts against a real world and checks the exit status together with the text
// written. A script goes through Run, which puts a scene load and one frame in front of it, hands
// it to a Driver and collects the output in a string stream. Status 1 stands for a command the
// game refused, 2 for a line that is malformed or names something unknown, and 0 for success. The
// world lives as long as one test, so the cases of a table share it and count on the load at the
// start of each run for a fresh scene.
class IoDriveTest : public ::testing::Test {
 protected:
  // The members are built before this body runs, so the EngineIo is already installed here. The
  // test framework makes a new fixture for each test, so the registration is repeated for each one
  // too.
  IoDriveTest() { RegisterDriveLanguage(Registry::Get()); }
  int Run(const std::string& script) {
    // Without this, text from an earlier case would still be in the stream and could satisfy the
    // search of a later one.
    out.str("");
    // The script comes from memory, but this path gives it the name seen in messages,
    // inline.drive, and a folder from which the relative path of the load makes sense.
    DriveSetup setup{std::string(ROTWATCH_TEST_DIR) + "/drive/inline.drive",
                     [this] {
                       // A world that has stopped is not stepped again; false tells the driver
                       // that no frame was run.
                       if (!tw.world.Running()) return false;
                       tw.world.Frame();
                       return true;
                     },
                     &out};
    Driver driver(tw.world, setup);
    return driver.Run("load ../fixtures/io/ui.json\nframes 1\n" + script);
  }
  test::TestWorld tw;
  // Must stay below tw, because members are initialised in the order of their declaration and this
  // one uses tw.world.
  EngineIo& io = tw.world.Install<EngineIo>();
  std::ostringstream out;
};

TEST_F(IoDriveTest, CommandsThatTheGameRefusesFailWithTheReason) {
  // The output is a fragment to be found anywhere in the text. Where a script has several lines,
  // the earlier ones set up the refusal: the empty buttonRect needs a frame before the gui
  // command, so that a pass has drawn the button with it.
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
    // The text streamed after the check is evaluated only when it fails, after Run has returned,
    // so it shows this case's own output.
    EXPECT_EQ(Run(c.script), c.status) << c.script << "\n" << out.str();
    EXPECT_NE(out.str().find(c.output), std::string::npos) << c.script << "\n" << out.str();
  }
}

// Each bad form exits 2 with the script's name, the line and what is wrong.
TEST_F(IoDriveTest, MalformedCommandsAreBadLines) {
  // The message is matched right behind the file and line, so it must be the start of the error
  // text but may leave off its end. That is why "usage: pad attach" also fits the longer usage
  // line that lists the other pad forms.
  struct Case {
    const char* line;
    const char* message;
  } cases[] = {
      {"tap 1", "usage: tap X Y"},
      {"tap x 2", "X must be a number, not \"x\" (unknown class \"x\")"},
      {"touch 1 flying 0 0", "unknown touch phase \"flying\""},
      {"touch 1.5 began 0 0", "ID must be a whole number"},
      {"touch 1 began 0", "usage: touch ID began|moved|stationary|ended|canceled X Y"},
      {"key sideways P", "key takes down, up or press, not \"sideways\""},
      {"key down", "usage: key down|up|press NAME"},
      {"button hold Jump", "button takes down, up or press, not \"hold\""},
      {"axis Horizontal", "usage: axis NAME VALUE"},
      {"axis Horizontal fast", "VALUE must be a number, not \"fast\""},
      {"screen 0 10", "the screen must be at least 1 x 1 pixels"},
      {"screen 10.5 10", "W must be a whole number"},
      {"press", "usage: press NAME"},
      {"gui", "usage: gui \"Label\""},
      {"tapobject a b", "usage: tapobject NAME"},
      {"autoplay", "usage: autoplay on|off"},
      {"autoplay maybe", "autoplay takes on or off, not \"maybe\""},
      {"autoplay on off", "usage: autoplay on|off"},
      {"mouse", "usage: mouse move X Y, or mouse down|up BUTTON"},
      {"mouse move 1", "usage: mouse move X Y"},
      {"mouse down 3", "the mouse buttons are 0 (left), 1 (right) and 2 (middle), not 3"},
      {"scroll 1", "usage: scroll DX DY"},
      {"pad", "usage: pad attach | pad detach | pad down|up|press BUTTON | pad axis AXIS VALUE"},
      {"pad attach now", "usage: pad attach"},
      {"pad hold A", "usage: pad attach"},
      {"pad press Z", "unknown pad button \"Z\" (A, B, X, Y, Back, Guide, Start,"},
      {"pad axis Foo 0", "unknown pad axis \"Foo\" (LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger)"},
      {"pad axis LeftX 2", "a pad stick takes -1 .. 1"},
      {"pad axis RightTrigger -0.5", "a pad trigger takes 0 .. 1"},
      {"trigger enter Zone", "usage: trigger enter|exit ZONE OTHER"},
      {"trigger inside Zone Other", "trigger takes enter or exit, not \"inside\""},
      {"collide A", "usage: collide A B"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.line), 2) << c.line << "\n" << out.str();
    EXPECT_NE(out.str().find(std::string("inline.drive:3: ") + c.message), std::string::npos) << c.line << "\n"
                                                                                                << out.str();
  }
}

// A misspelt name fed an input nothing reads, and the script went on as if it had pressed it.
TEST_F(IoDriveTest, NamesThatNoKeyButtonOrAxisHasAreBadLines) {
  // Where the text runs on from the quoted name to a semicolon, as for Zombie, the case also
  // proves that no suggestion was made. A message that ends at the quoted name, as for Fire1,
  // leaves that open.
  struct Case {
    const char* line;
    const char* message;
  } cases[] = {
      {"key down Spcae", "unknown key \"Spcae\" (did you mean \"Space\"?); the keys are single characters (A, 7, /) and Space, Return, Enter, Escape,"},
      {"key press Escpe", "unknown key \"Escpe\" (did you mean \"Escape\"?)"},
      {"key up \"Left Shfit\"", "unknown key \"Left Shfit\" (did you mean \"Left Shift\"?)"},
      {"key press \"\"", "unknown key \"\"; the keys are"},
      {"key press Fire1", "unknown key \"Fire1\""},
      {"key press Zombie", "unknown key \"Zombie\"; the keys are"},
      {"button down Fier1", "unknown button \"Fier1\" (did you mean \"fire1\"?); the buttons are cancel, fire1, fire2,"},
      {"button press Space", "unknown button \"Space\""},
      {"button up Horizontal", "unknown button \"Horizontal\""},
      {"axis Horizontl 1", "unknown axis \"Horizontl\" (did you mean \"horizontal\"?); the axes are horizontal, mouse scrollwheel, mouse x, mouse y, vertical, yaw (in any case)"},
      {"axis \"Mouse Z\" 1", "unknown axis \"Mouse Z\" (did you mean \"mouse x\"?)"},
      {"axis Jump 1", "unknown axis \"Jump\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.line), 2) << c.line << "\n" << out.str();
    EXPECT_NE(out.str().find(std::string("inline.drive:3: ") + c.message), std::string::npos) << c.line << "\n"
                                                                                                << out.str();
  }
  // Any case, any layout's character, and the names the window gives.
  EXPECT_EQ(Run("key press a\nkey press \u00df\nkey down \"left shift\"\nkey up \"Keypad Enter\"\nkey press F12\n"
                "button press FIRE1\nbutton down NextWeapon\naxis \"Mouse ScrollWheel\" 0.5\naxis yaw 1\nframes 2"),
            0)
      << out.str();
}

}  // namespace
}  // namespace rw
