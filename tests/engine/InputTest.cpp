// Per-frame input: touch phases, keys, named buttons and axes, taps, and the two pixel spaces.
#include <gtest/gtest.h>

#include "engine/input/InputState.h"
#include "engine/io/EngineIo.h"
#include "platform/Errors.h"
#include "platform/Input.h"

namespace rw {
namespace {

// Input and the rest read the current world's state, so each case has a world of its own.
struct InputWorld {
  World world;
  InputState& in = world.Install<EngineIo>().Input();
};

TEST(InputTest, TouchPhasesFollowTheEventsAndRestInBetween) {
  InputWorld world;
  InputState& in = world.in;
  in.FeedTouch(7, TouchPhase::Began, {10, 20});
  in.FeedTouch(3, TouchPhase::Began, {500, 400});
  in.Sample();
  ASSERT_EQ(Input::TouchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 7);  // platform order is arrival order
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);

  in.Sample();  // nothing fed: both rest
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);

  in.FeedTouch(7, TouchPhase::Moved, {40, 60});
  in.FeedTouch(3, TouchPhase::Ended, {500, 400});
  in.Sample();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(30, 40));
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);  // listed in the frame it ends

  in.FeedTouch(7, TouchPhase::Canceled, {40, 60});
  in.Sample();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  in.Sample();
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_THROW(Input::GetTouch(0), IndexOutOfRangeError);
}

TEST(InputTest, FedEventsWaitForTheNextSample) {
  InputWorld world;
  InputState& in = world.in;
  in.FeedTouch(0, TouchPhase::Began, {1, 1});
  in.FeedKey("Space", true);
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_FALSE(Input::GetKey("Space"));
  in.Sample();
  EXPECT_EQ(Input::TouchCount(), 1);
  EXPECT_TRUE(Input::GetKey("space"));  // names compare without case
}

TEST(InputTest, TapBeginsThenEndsWhereItBegan) {
  InputWorld world;
  InputState& in = world.in;
  int id = in.Tap({300, 200});
  in.Sample();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  in.Sample();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(0).fingerId, id);
  EXPECT_EQ(Input::GetTouch(0).position, Vec2(300, 200));
  in.Sample();
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST(InputTest, ATouchThatBeginsAndEndsBetweenTwoSamplesKeepsBothEdges) {
  InputWorld world;
  InputState& in = world.in;
  in.FeedTouch(4, TouchPhase::Began, {10, 10});
  in.FeedTouch(4, TouchPhase::Moved, {12, 10});
  in.FeedTouch(4, TouchPhase::Ended, {14, 10});
  in.FeedTouch(4, TouchPhase::Began, {50, 50});  // a second tap of the same finger, also waits
  in.FeedTouch(5, TouchPhase::Began, {90, 90});
  in.Sample();
  ASSERT_EQ(Input::TouchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).position, Vec2(12, 10));
  ASSERT_TRUE(in.Pointers()[0].began);
  EXPECT_FALSE(in.Pointers()[0].ended);
  in.Sample();
  ASSERT_EQ(Input::TouchCount(), 3);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(0).position, Vec2(14, 10));
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);  // finger 5
  EXPECT_EQ(Input::GetTouch(2).phase, TouchPhase::Began);       // finger 4 again
  EXPECT_EQ(Input::GetTouch(2).position, Vec2(50, 50));
}

TEST(InputTest, TheLeftMouseButtonIsAlsoAFingerWhileThePointerIsFree) {
  InputWorld world;
  InputState& in = world.in;
  in.FeedMouseMove({30, 40});
  in.FeedMouseButton(0, true);
  in.FeedMouseButton(0, false);
  in.Sample();
  // The button's own edges are both in the frame; the finger keeps its end for the next.
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, Input::kMousePointer);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  ASSERT_EQ(in.Pointers().size(), 1u);
  EXPECT_TRUE(in.Pointers()[0].began);
  in.Sample();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  in.Sample();
  EXPECT_TRUE(in.Pointers().empty());

  in.FeedMouseButton(0, true);
  in.FeedMouseMove({50, 40});
  in.Sample();
  in.FeedMouseMove({60, 45});
  in.Sample();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(10, 5));
  // Once the game holds the pointer the press leaves the screen, and the button still fires.
  in.cursorLocked = true;
  in.Sample();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  in.Sample();
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::GetButton("Fire1"));
}

TEST(InputTest, KeyPressIsDownOneFrameThenUp) {
  InputWorld world;
  InputState& in = world.in;
  in.PressKey("Right");
  in.Sample();
  EXPECT_TRUE(Input::GetKeyDown("Right"));
  EXPECT_TRUE(Input::GetKey("Right"));
  EXPECT_FALSE(Input::GetKeyUp("Right"));
  in.Sample();
  EXPECT_FALSE(Input::GetKeyDown("Right"));
  EXPECT_FALSE(Input::GetKey("Right"));
  EXPECT_TRUE(Input::GetKeyUp("Right"));
  in.Sample();
  EXPECT_FALSE(Input::GetKeyUp("Right"));
}

TEST(InputTest, NamedButtonsAndAxesComeFromTheirKeysOrAreFed) {
  InputWorld world;
  InputState& in = world.in;
  in.FeedKey("Space", true);
  in.FeedKey("Right", true);
  in.Sample();
  EXPECT_TRUE(Input::GetButtonDown("Jump"));
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1);
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0);

  // A fed button goes down once however many sources hold it.
  in.FeedButton("Jump", true);
  in.FeedAxis("Horizontal", -0.25f);
  in.Sample();
  EXPECT_FALSE(Input::GetButtonDown("Jump"));
  EXPECT_TRUE(Input::GetButton("Jump"));
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -0.25f);

  in.FeedKey("Space", false);
  in.FeedButton("Jump", false);
  in.FeedAxis("Horizontal", 0);  // back to the keys
  in.FeedButton("Fire1", true);
  in.FeedButton("Fire1", false);
  in.Sample();
  EXPECT_TRUE(Input::GetButtonUp("Jump"));
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1);
  // Down and up within one sample: both are seen in that frame.
  EXPECT_TRUE(Input::GetButtonDown("Fire1"));
  EXPECT_TRUE(Input::GetButtonUp("Fire1"));
  EXPECT_FALSE(Input::GetButton("Fire1"));
  EXPECT_FLOAT_EQ(Input::GetAxis("No Such Axis"), 0);
}

// A pad feeds the same named buttons and axes as the keys and the mouse, through one table.
TEST(InputTest, PadSourcesFeedTheNamedButtonsAndAxes) {
  struct Case {
    const char* name;
    PadButton button;  // Count: the case moves an axis
    PadAxis axis;
    float value;
    bool isAxis;
    float expected;  // the axis read, or 1 for a button held
  };
  const Case cases[] = {
      {"Jump", PadButton::A, PadAxis::Count, 0, false, 1},
      {"Cancel", PadButton::B, PadAxis::Count, 0, false, 1},
      {"Reload", PadButton::X, PadAxis::Count, 0, false, 1},
      {"NextWeapon", PadButton::RightShoulder, PadAxis::Count, 0, false, 1},
      {"Menu", PadButton::Start, PadAxis::Count, 0, false, 1},
      {"Fire1", PadButton::Count, PadAxis::RightTrigger, 0.9f, false, 1},
      {"Fire2", PadButton::Count, PadAxis::LeftTrigger, 0.9f, false, 1},
      {"Horizontal", PadButton::Count, PadAxis::LeftX, 1, true, 1},
      {"Vertical", PadButton::Count, PadAxis::LeftY, 1, true, -1},  // the pad's y points down
      {"Mouse X", PadButton::Count, PadAxis::RightX, 1, true, 0.6f},
      {"Mouse Y", PadButton::Count, PadAxis::RightY, -1, true, 0.6f},
      {"Horizontal", PadButton::Count, PadAxis::LeftX, 0.1f, true, 0},  // inside the dead zone
      {"Weapon1", PadButton::DpadUp, PadAxis::Count, 0, false, 1},
      {"Weapon4", PadButton::DpadLeft, PadAxis::Count, 0, false, 1},
      {"Yaw", PadButton::DpadRight, PadAxis::Count, 0, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputWorld world;
    InputState& in = world.in;
    const bool button = c.button != PadButton::Count;
    if (button) in.FeedPadButton(c.button, true);
    else in.FeedPadAxis(c.axis, c.value);
    in.Sample();
    if (c.isAxis) {
      EXPECT_NEAR(Input::GetAxis(c.name), c.expected, 1e-5);
      continue;
    }
    EXPECT_TRUE(Input::GetButtonDown(c.name));
    EXPECT_TRUE(Input::GetButton(c.name));
    in.Sample();
    EXPECT_FALSE(Input::GetButtonDown(c.name));
    EXPECT_TRUE(Input::GetButton(c.name));
    if (button) in.FeedPadButton(c.button, false);
    else in.FeedPadAxis(c.axis, 0);
    in.Sample();
    EXPECT_TRUE(Input::GetButtonUp(c.name));
    EXPECT_FALSE(Input::GetButton(c.name));
  }
}

TEST(InputTest, TheRightStickTurnsAsFastPerSecondAtAnyFrameRate) {
  InputWorld world;
  InputState& in = world.in;
  in.FeedPadAxis(PadAxis::RightX, 1);
  in.Sample();
  EXPECT_NEAR(Input::GetAxis("Mouse X"), 0.6f, 1e-5);
  // A frame twice as long turns twice as far.
  in.SetFrameStep(1.0 / 30);
  in.Sample();
  EXPECT_NEAR(Input::GetAxis("Mouse X"), 1.2f, 1e-5);
}

// Two sources of one button (a key and a pad button) give one edge each way, and the keys
// and the pad add up on one axis within -1 .. 1.
TEST(InputTest, SourcesOfOneNameCombine) {
  InputWorld world;
  InputState& in = world.in;
  in.FeedKey("Space", true);
  in.Sample();
  EXPECT_TRUE(Input::GetButtonDown("Jump"));
  in.FeedPadButton(PadButton::A, true);
  in.Sample();
  EXPECT_FALSE(Input::GetButtonDown("Jump"));
  in.FeedKey("Space", false);
  in.Sample();
  EXPECT_FALSE(Input::GetButtonUp("Jump"));
  EXPECT_TRUE(Input::GetButton("Jump"));
  in.FeedPadButton(PadButton::A, false);
  in.Sample();
  EXPECT_TRUE(Input::GetButtonUp("Jump"));

  in.FeedKey("D", true);
  in.FeedPadAxis(PadAxis::LeftX, 1);
  in.Sample();
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1);
  in.FeedPadAxis(PadAxis::LeftX, -1);
  in.Sample();
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0);
  // Unplugged with everything held: nothing stays down.
  in.FeedPadButton(PadButton::Start, true);
  in.Sample();
  in.ReleasePad();
  in.FeedKey("D", false);
  in.Sample();
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0);
  EXPECT_TRUE(Input::GetButtonUp("Menu"));
  EXPECT_FALSE(Input::AnyKey());
}

TEST(InputTest, MouseDrivesFireButtonsAndLookAxes) {
  InputWorld world;
  InputState& in = world.in;
  in.FeedMouseMove({100, 100});
  in.Sample();
  in.FeedMouseButton(0, true);
  in.FeedMouseMove({130, 80});
  in.Sample();
  EXPECT_TRUE(Input::GetButtonDown("Fire1"));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 3);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -2);
  ASSERT_EQ(in.Pointers().size(), 1u);
  EXPECT_EQ(in.Pointers()[0].id, InputState::kMousePointer);
  EXPECT_TRUE(in.Pointers()[0].began);
  // Motion before the button went down is no drag.
  in.FeedMouseButton(0, false);
  in.Sample();
  in.FeedMouseMove({200, 80});
  in.FeedMouseButton(0, true);
  in.Sample();
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0);
}

TEST(InputTest, LookAxesFollowMotionOnlyWhileDraggingOrCaptured) {
  InputWorld world;
  InputState& in = world.in;
  in.FeedMouseMove({100, 100});
  in.Sample();
  in.FeedMouseMove({150, 100});
  in.Sample();
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0);  // a free pointer passing over the game
  in.cursorLocked = true;
  in.FeedMouseMove({200, 100});
  in.Sample();
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 5);
  in.cursorLocked = false;
  in.FeedMouseButton(0, true);
  in.FeedMouseMove({220, 100});
  in.Sample();
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 2);
  // A finger is no mouse: touches turn the view through the on-screen look area only.
  in.FeedMouseButton(0, false);
  in.FeedTouch(0, TouchPhase::Began, {200, 100});
  in.FeedMouseMove({240, 100});
  in.Sample();
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0);
}

TEST(InputTest, AMouseThatIsOnlyAFingerNeitherFiresNorLooksButStillTouches) {
  InputWorld world;
  InputState& in = world.in;
  in.mouseFingerOnly = true;
  in.FeedMouseMove({100, 100});
  in.Sample();
  in.FeedMouseButton(0, true);
  in.FeedMouseMove({130, 100});
  in.Sample();
  EXPECT_FALSE(Input::GetButtonDown("Fire1"));
  EXPECT_FALSE(Input::GetButton("Fire1"));
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0);
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, Input::kMousePointer);
  // So the HUD speaks of touch, not of the mouse.
  EXPECT_EQ(Input::LastDevice(), InputDevice::Touch);
  // The right button keeps its own sources.
  in.FeedMouseButton(1, true);
  in.Sample();
  EXPECT_TRUE(Input::GetButton("Fire2"));
  // A held pointer is no finger, so the left button fires as before.
  in.cursorLocked = true;
  in.FeedMouseMove({140, 100});
  in.Sample();
  EXPECT_TRUE(Input::GetButton("Fire1"));
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 1);
  EXPECT_EQ(Input::LastDevice(), InputDevice::KeyboardMouse);
}

TEST(InputTest, TouchSpaceAndGuiSpaceFlipByTheScreenHeight) {
  InputWorld world;
  InputState& in = world.in;
  in.SetScreenSize(1280, 720);
  EXPECT_EQ(Screen::Width(), 1280);
  EXPECT_EQ(Screen::ToGui({100, 100}), Vec2(100, 620));
  EXPECT_EQ(Screen::ToGui({0, 0}), Vec2(0, 720));
  EXPECT_EQ(Screen::FromGui(Screen::ToGui({13, 17})), Vec2(13, 17));
  in.SetScreenSize(1081, 1);
  EXPECT_EQ(Screen::ToGui({5, 1}), Vec2(5, 0));
}

TEST(InputTest, WithoutAStateInputIsIdle) {
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_FALSE(Input::GetButton("Jump"));
  EXPECT_EQ(Screen::Height(), 720);
}

}  // namespace
}  // namespace rw
