// The immediate-mode GUI pass: what it records, when a button reports its click, skins, tint.
#include <gtest/gtest.h>

#include "engine/io/EngineIo.h"
#include "engine/ui/PadFocus.h"
#include "platform/Gui.h"
#include "platform/Objects.h"
#include "support/TestSupport.h"

namespace rw {
namespace {

using test::TestWorld;

class Panel : public Behaviour {
 public:
  std::vector<long long> clickedAt;  // frames in which "Resume" reported a click
  bool tinted = false;
  void OnGui() override {
    if (tinted) Gui::SetTint({1, 0, 0, 1});
    Gui::Label({0, 0, 200, 30}, "Pause");
    if (Gui::Button({100, 100, 300, 40}, "Resume")) clickedAt.push_back(w->world.Time().frame);
    Gui::Button({100, 100, 300, 40}, "Under");  // drawn over the same rectangle, later
  }
  TestWorld* w = nullptr;
};

class GuiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    io.Input().SetScreenSize(800, 600);
    panel = &CreateObject("Panel").AddComponent<Panel>();
    panel->w = &w;
  }
  // GUI point (x, y) in touch space.
  Vec2 At(float x, float y) { return Screen::FromGui({x, y}); }
  TestWorld w;
  EngineIo& io = w.world.Install<EngineIo>();
  Panel* panel = nullptr;
};

TEST_F(GuiTest, ThePassRecordsEachDraw) {
  w.Frames(1);
  const auto& pass = io.Gui().LastPass();
  ASSERT_EQ(pass.size(), 3u);
  EXPECT_EQ(pass[0].kind, GuiDrawKind::Label);
  EXPECT_EQ(pass[0].text, "Pause");
  EXPECT_EQ(pass[1].kind, GuiDrawKind::Button);
  EXPECT_EQ(pass[1].rect, (Rect{100, 100, 300, 40}));
  EXPECT_EQ(pass[1].style.alignment, TextAnchor::MiddleCenter);
  EXPECT_EQ(pass[1].fontSize, Gui::DefaultSkin().fontSize);
  ASSERT_NE(io.Gui().FindButton("Resume"), nullptr);
  EXPECT_EQ(io.Gui().FindButton("Nothing"), nullptr);
  // Outside a pass nothing is drawn and no button reports anything.
  EXPECT_FALSE(Gui::Button({0, 0, 10000, 10000}, "x"));
  EXPECT_EQ(io.Gui().LastPass().size(), 3u);
}

TEST_F(GuiTest, AButtonReportsTheClickOnlyInThePassWhereItCompleted) {
  io.Input().FeedTouch(0, TouchPhase::Began, At(150, 120));
  w.Frames(1);  // frame 1: pressed, not yet clicked
  EXPECT_TRUE(io.Gui().FindButton("Resume")->pressed);
  io.Input().FeedTouch(0, TouchPhase::Ended, At(160, 125));
  w.Frames(2);  // frame 2: released inside; frame 3: nothing
  EXPECT_EQ(panel->clickedAt, std::vector<long long>{2});
  // The click goes to the first button drawn under it only.
  EXPECT_FALSE(io.Gui().FindButton("Under")->clicked);
}

TEST_F(GuiTest, APressThatBeganElsewhereOrWasCanceledIsNoClick) {
  io.Input().FeedTouch(0, TouchPhase::Began, At(10, 10));
  w.Frames(1);
  io.Input().FeedTouch(0, TouchPhase::Moved, At(150, 120));
  w.Frames(1);
  io.Input().FeedTouch(0, TouchPhase::Ended, At(150, 120));
  w.Frames(1);
  io.Input().FeedTouch(1, TouchPhase::Began, At(150, 120));
  w.Frames(1);
  io.Input().FeedTouch(1, TouchPhase::Canceled, At(150, 120));
  w.Frames(1);
  EXPECT_TRUE(panel->clickedAt.empty());
}

TEST_F(GuiTest, APressAndReleaseBetweenTwoFramesClicks) {
  io.Input().FeedTouch(0, TouchPhase::Began, At(150, 120));
  io.Input().FeedTouch(0, TouchPhase::Ended, At(150, 120));
  w.Frames(2);
  EXPECT_EQ(panel->clickedAt.size(), 1u);
  io.Input().FeedMouseMove(At(150, 120));
  io.Input().FeedMouseButton(0, true);
  io.Input().FeedMouseButton(0, false);
  w.Frames(2);
  EXPECT_EQ(panel->clickedAt.size(), 2u);
}

TEST_F(GuiTest, ATouchNearTheBottomIsNearTheBottomOfGuiSpace) {
  // Touch space has y up: (150, 480) is 120 pixels from the top, inside the button.
  io.Input().Tap({150, 480});
  w.Frames(2);
  EXPECT_EQ(panel->clickedAt.size(), 1u);
  io.Input().Tap({150, 120});  // 480 from the top: outside
  w.Frames(2);
  EXPECT_EQ(panel->clickedAt.size(), 1u);
}

TEST_F(GuiTest, AQueuedClickCompletesInTheNextPass) {
  w.Frames(1);
  io.Gui().QueueClick({200, 120});
  EXPECT_TRUE(panel->clickedAt.empty());
  w.Frames(2);
  EXPECT_EQ(panel->clickedAt, std::vector<long long>{2});
}

TEST_F(GuiTest, SkinAndTintLastForTheRestOfThePass) {
  panel->tinted = true;
  w.Frames(1);
  EXPECT_EQ(io.Gui().LastPass()[0].tint, (Color{1, 0, 0, 1}));
  panel->tinted = false;
  w.Frames(1);
  EXPECT_EQ(io.Gui().LastPass()[0].tint, (Color{1, 1, 1, 1}));

  // A style copied from the skin is independent of it.
  GuiStyle copy = Gui::DefaultSkin().button;
  copy.fontSize = 40;
  EXPECT_EQ(copy.fontSize, 40);
  EXPECT_NE(Gui::DefaultSkin().button.fontSize, 40);
  // A skin by a name without a definition starts as the default skin.
  auto* skin = AssetLibrary::Find<GuiSkin>("HudSkin");
  ASSERT_NE(skin, nullptr);
  EXPECT_EQ(skin->button.alignment, Gui::DefaultSkin().button.alignment);
}

class BackPanel : public Behaviour {
 public:
  std::vector<std::string> clicks;
  void OnGui() override {
    if (Gui::BackButton({0, 0, 100, 40}, "Back")) clicks.push_back("Back");
    if (Gui::BackButton({0, 50, 100, 40}, "Second")) clicks.push_back("Second");
  }
};

TEST_F(GuiTest, TheBackInputClicksTheFirstBackButtonOfThePassOnce) {
  auto& back = CreateObject("Back").AddComponent<BackPanel>();
  for (bool pad : {false, true}) {
    back.clicks.clear();
    if (pad)
      io.Input().FeedPadButton(PadButton::B, true);  // held over several frames
    else
      io.Input().PressKey("Escape");
    w.Frames(3);
    io.Input().FeedPadButton(PadButton::B, false);
    w.Frames(1);
    EXPECT_EQ(back.clicks, std::vector<std::string>{"Back"}) << (pad ? "pad B" : "Escape");
  }
  // Answered earlier in the frame, it clicks nothing.
  back.clicks.clear();
  io.Input().PressKey("Escape");
  struct Taker : Behaviour {
    void OnFrame() override { Input::ConsumeKeyDown("Escape"); }
  };
  CreateObject("Taker").AddComponent<Taker>();
  w.Frames(2);
  EXPECT_TRUE(back.clicks.empty());
}

// Two rows: A B C above, D below A and a little to the right.
TEST(PadFocusTest, TheDpadGoesToTheNearestButtonThatWay) {
  const std::vector<Rect> rects = {{0, 0, 100, 40}, {200, 0, 100, 40}, {400, 5, 100, 40}, {30, 200, 100, 40}};
  struct Case {
    int from;
    Vec2 direction;
    int expected;
  };
  const Case cases[] = {
      {-1, {0, 1}, 0},  // none focused: the first in reading order, whatever the direction
      {0, {1, 0}, 1},   {1, {1, 0}, 2},  {2, {1, 0}, -1},  // nothing further right
      {2, {-1, 0}, 1},  {1, {0, 1}, 3},  {3, {0, -1}, 0},  // the one most nearly straight up
      {0, {0, -1}, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PadFocusStep(rects, c.from, c.direction), c.expected) << c.from << " " << c.direction.x << "," << c.direction.y;
}

TEST_F(GuiTest, TheDpadFocusesAButtonOfThePassAndAPressesIt) {
  const auto press = [&](PadButton b) {
    io.Input().FeedPadButton(b, true);
    w.Frames(1);
    io.Input().FeedPadButton(b, false);
    w.Frames(1);
  };
  w.Frames(1);
  press(PadButton::DpadDown);
  Rect r;
  ASSERT_TRUE(io.Gui().FocusRect(r));
  EXPECT_EQ(r, (Rect{100, 100, 300, 40}));
  EXPECT_TRUE(io.Gui().FindButton("Resume")->hover);
  press(PadButton::A);
  EXPECT_EQ(panel->clickedAt.size(), 1u);
  // The mouse moving takes over from the pad.
  io.Input().FeedMouseMove({5, 5});
  w.Frames(2);
  EXPECT_FALSE(io.Gui().HasFocus());
  press(PadButton::A);
  EXPECT_EQ(panel->clickedAt.size(), 1u);
}

}  // namespace
}  // namespace rw
