// Touch zones: placement by anchor, and the press, release, direction and drag answers.
#include <gtest/gtest.h>

#include "controls/TouchScreenVal1.h"
#include "engine/input/InputState.h"
#include "engine/io/EngineIo.h"
#include "support/TestSupport.h"

namespace rw {
namespace {

// Puts touch zones on a simulated screen and feeds them fingers by hand. A zone works out its
// rectangle from the screen size while it is being constructed, so the world, which sets that
// size, has to be made first. Fed touches are then taken in by Sample, and the zone's answers
// describe that sample. Zone rectangles measure y down from the top and touches measure it up from
// the bottom, so on a 720-high screen a touch at y 620 lies at zone y 100.
struct ZoneWorld {
  test::TestWorld tw;
  InputState& in = tw.world.Install<EngineIo>().Input();
  ZoneWorld(int w = 1280, int h = 720) { in.SetScreenSize(w, h); }
  void Touch(int id, TouchPhase phase, Vec2 p) { in.FeedTouch(id, phase, p); }
  void Sample() { in.Sample(); }
};

TEST(TouchScreenVal1Test, PlacesTheZoneByItsAnchorAndOffset) {
  ZoneWorld w;
  struct Case {
    TouchPosition pos;
    Rect area;
    Rect expected;
  };
  const Rect r{-20, -20, 100, 100};
  // The offset is added after anchoring and is not mirrored on the far sides: BottomRight gives x
  // = 1280 - 100 - 20 = 1160 and y = 720 - 100 - 20 = 600. Centred anchors subtract half the
  // zone's size, as in 640 - 50 = 590 and 360 - 25 = 335.
  for (const Case& c : {Case{TouchPosition::BottomRight, r, {1160, 600, 100, 100}},
                        Case{TouchPosition::TopLeft, r, {-20, -20, 100, 100}},
                        Case{TouchPosition::Top, {0, 0, 100, 50}, {590, 0, 100, 50}},
                        Case{TouchPosition::Middle, {0, 0, 100, 50}, {590, 335, 100, 50}},
                        Case{TouchPosition::Bottom, {0, 0, 100, 50}, {590, 670, 100, 50}},
                        Case{TouchPosition::TopRight, {0, 0, 100, 50}, {1180, 0, 100, 50}},
                        Case{TouchPosition::MiddleLeft, {0, 0, 100, 50}, {0, 335, 100, 50}},
                        Case{TouchPosition::MiddleRight, {0, 0, 100, 50}, {1180, 335, 100, 50}},
                        Case{TouchPosition::BottomLeft, {0, 0, 100, 50}, {0, 670, 100, 50}}}) {
    TouchScreenVal1 z(c.area, c.pos);
    EXPECT_EQ(z.AreaTouch, c.expected) << static_cast<int>(c.pos);
  }
  // An anchor outside the nine leaves the zone where it was.
  TouchScreenVal1 z({0, 0, 10, 10}, TouchPosition::TopLeft);
  z.Position = static_cast<TouchPosition>(12);
  // The area changes too, so that a fallback to TopLeft would show up as (50, 50) rather than pass
  // unnoticed.
  z.ButtonArea = {50, 50, 10, 10};
  z.Initial();
  EXPECT_EQ(z.AreaTouch, (Rect{0, 0, 10, 10}));
}

TEST(TouchScreenVal1Test, HalfTheWidthIsTruncatedOnAnOddScreen) {
  ZoneWorld w(1081, 720);
  TouchScreenVal1 z({0, 0, 100, 100}, TouchPosition::Top);
  // 1081 / 2 is cut to 540 before the zone's half width of 50 comes off; keeping the fraction
  // would give 490.5.
  EXPECT_EQ(z.AreaTouch.x, 490);
}

TEST(TouchScreenVal1Test, PressAndReleaseFollowTheTouchPhases) {
  ZoneWorld w;
  // Zone space (0, 0)..(100, 100) is touch space y 620..720.
  TouchScreenVal1 z({0, 0, 100, 100}, TouchPosition::TopLeft);
  // In zone space this is (100, 100), the right and bottom edges, so both far edges count as part
  // of the zone.
  w.Touch(1, TouchPhase::Began, {100, 620});  // exactly on the corner: inside
  w.Sample();
  EXPECT_TRUE(z.OnTouchPress());
  EXPECT_TRUE(z.IsPressed);
  EXPECT_EQ(z.OnTouchDirection(false), Vec2(0, 0));
  w.Sample();  // resting
  EXPECT_TRUE(z.OnTouchPress());
  w.Touch(1, TouchPhase::Moved, {50, 650});
  w.Sample();
  EXPECT_FALSE(z.OnTouchPress());  // sliding does not press
  EXPECT_FALSE(z.IsPressed);
  // A finger resting in the zone and one sliding elsewhere after it in the list.
  w.Sample();
  w.Touch(2, TouchPhase::Began, {900, 100});
  w.Sample();
  w.Touch(2, TouchPhase::Moved, {950, 100});
  w.Sample();
  // The two answers differ here: the return value keeps the resting finger's press, while
  // IsPressed is left false by the sliding finger that follows it.
  EXPECT_TRUE(z.OnTouchPress());
  EXPECT_FALSE(z.IsPressed);
  // Lifted inside: release true and pressed; lifted outside: false.
  w.Touch(1, TouchPhase::Ended, {50, 650});
  w.Touch(2, TouchPhase::Ended, {950, 100});
  w.Sample();
  EXPECT_TRUE(z.OnTouchRelease());
  EXPECT_TRUE(z.IsPressed);
  w.Sample();
  w.Touch(3, TouchPhase::Began, {900, 100});
  w.Sample();
  w.Touch(3, TouchPhase::Ended, {900, 100});
  w.Sample();
  EXPECT_FALSE(z.OnTouchRelease());
}

TEST(TouchScreenVal1Test, DirectionIsAUnitVectorUpPositiveAndDragIsPixelsDown) {
  ZoneWorld w;
  TouchScreenVal1 z({0, 0, 400, 400}, TouchPosition::BottomLeft);  // touch space y 0..400
  w.Touch(1, TouchPhase::Began, {100, 100});
  w.Sample();
  EXPECT_EQ(z.OnTouchDirection(false), Vec2(0, 0));
  w.Touch(1, TouchPhase::Moved, {130, 60});
  w.Sample();
  // The finger moved by (30, -40), a length of 50, which scales to (0.6, -0.8). The drag below
  // keeps the pixels and flips y.
  Vec2 d = z.OnTouchDirection(false);
  EXPECT_NEAR(d.x, 0.6f, 1e-6);
  EXPECT_NEAR(d.y, -0.8f, 1e-6);
  EXPECT_EQ(z.OnDragDirection(false), Vec2(30, 40));
}

TEST(TouchScreenVal1Test, FixedDragHalvesTowardsARestingFinger) {
  ZoneWorld w;
  TouchScreenVal1 z({0, 0, 400, 400}, TouchPosition::BottomLeft);
  w.Touch(1, TouchPhase::Began, {100, 100});
  w.Sample();
  z.OnDragDirection(true);
  w.Touch(1, TouchPhase::Moved, {132, 100});
  w.Sample();
  // No Sample runs between these calls, so it is the call itself that halves the remainder, and
  // the answer depends on how often it is asked.
  for (float expected : {32.0f, 16.0f, 8.0f, 4.0f}) EXPECT_EQ(z.OnDragDirection(true).x, expected);
}

}  // namespace
}  // namespace rw
