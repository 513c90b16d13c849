// The thumbnail slider: snapping the bar to the nearest thumbnail, growing the centred one,
// the buttons' target, and the single-thumbnail slider that never matches.
#include <gtest/gtest.h>

#include <cmath>

#include "screens/ScreenFixture.h"
#include "screens/SliderMenu.h"

namespace rw {
namespace {

// Wires a slider by hand: menu, bar and thumbnails under one parent. The constructor runs no
// frame, so a test can still place the bar before the menu's first one.
struct Slider : test::ScreenFixture {
  SliderMenu* menu = nullptr;
  Scrollbar* bar = nullptr;
  GameObject* content = nullptr;

  explicit Slider(int thumbnails, bool desktop = false) {
    menu = &Screen<SliderMenu>("Slider");
    menu->buttonSound = click;
    bar = &Object("Bar").AddComponent<Scrollbar>();
    menu->HorizontalScrollBar = bar;
    menu->Enable_Show_ScrollBar = true;
    menu->Element_Width = 320;
    menu->Element_Height = 180;
    menu->Element_Scale = 1.5f;
    menu->Transition_In = 0.5f;
    menu->Transition_Out = 0.5f;
    menu->DesktopPlatform = desktop;
    content = &Object("Content");
    content->AddComponent<RectTransform>();
    for (int i = 0; i < thumbnails; ++i) {
      // Thumbnails join the parent and the list in the same order, so with three of them a sibling
      // index of 2 means the last child.
      GameObject& t = Object("Thumb" + std::to_string(i));
      t.AddComponent<RectTransform>();
      t.GetTransform().SetParent(&content->GetTransform(), false);
      menu->LevelThumbnails.push_back(&t);
    }
  }
  Transform& Thumb(int i) { return menu->LevelThumbnails[i]->GetTransform(); }
  float K() const { return *static_cast<float*>(FieldOf("k")); }
  bool Clicked() const { return *static_cast<bool*>(FieldOf("ButtonClicked")); }
  float Steps() const { return *static_cast<float*>(FieldOf("ScrollSteps")); }
  // Private working fields, through the registry as the drive language reads them.
  void* FieldOf(const char* name) const {
    // The lookup result is used unchecked, so the name must be a registered field. The caller must
    // cast to the field's real type, which void* does not carry.
    return menu->Type()->FindField(name)->address(static_cast<Component*>(menu));
  }
};

TEST(SliderMenuTest, StartSizesTheThumbnailsAndSpacesTheSteps) {
  Slider s(3);
  s.Frames(1);
  EXPECT_EQ(s.menu->Element_Margin, 36);
  // Three thumbnails leave two gaps on a bar that runs from 0 to 1, so a step is 1 / 2 = 0.5.
  EXPECT_FLOAT_EQ(s.Steps(), 0.5f);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(s.menu->LevelThumbnails[i]->GetComponent<RectTransform>()->Size(), Vec2(320, 180));
}

TEST(SliderMenuTest, TheBarSnapsToTheNearestThumbnailWhichGrows) {
  Slider s(3);
  s.bar->SetValue(0.4f);  // inside thumbnail 1's window (0.25, 0.75]
  s.Frames(1);
  // One frame covers a tenth of the way to thumbnail 1 at 0.5: 0.4 + 0.1 * 0.1 = 0.41.
  EXPECT_NEAR(s.bar->Value(), 0.41f, 1e-5);
  // One frame goes half the way from 1 to Element_Scale: 1 + 0.5 * 0.5 = 1.25.
  EXPECT_NEAR(s.Thumb(1).LocalScale().x, 1.25f, 1e-5);
  EXPECT_EQ(s.Thumb(1).LocalScale().z, 0) << "the scale is interpolated in two components";
  EXPECT_EQ(s.Thumb(1).SiblingIndex(), 2) << "the centred thumbnail comes to the front";
  EXPECT_EQ(s.Thumb(0).LocalScale(), Vec3(1, 1, 0));
  s.Frames(120);
  EXPECT_NEAR(s.bar->Value(), 0.5f, 1e-3);
  EXPECT_NEAR(s.Thumb(1).LocalScale().y, 1.5f, 1e-4);

  s.menu->Enable_Show_ScrollBar = false;
  s.Frames(1);
  EXPECT_FALSE(s.bar->Owner().ActiveSelf());
}

TEST(SliderMenuTest, ADesktopSliderDoesNotSnap) {
  Slider s(3, true);
  s.Frames(1);
  s.bar->SetValue(0.4f);
  // Ten frames are enough to tell: easing a tenth of the gap per frame would have brought the bar
  // to about 0.465.
  s.Frames(10);
  EXPECT_FLOAT_EQ(s.bar->Value(), 0.4f);
  EXPECT_GT(s.Thumb(1).LocalScale().x, 1.4f) << "the centred thumbnail still grows";
}

TEST(SliderMenuTest, ButtonsMoveTheTargetWithinTheBar) {
  Slider s(3, true);
  s.Frames(1);
  s.menu->NextButton();
  EXPECT_FLOAT_EQ(s.K(), 0.5f);
  EXPECT_TRUE(s.Clicked());
  // No frame runs between presses, so each builds on the last target, not on the bar, which is
  // still at 0.
  s.menu->NextButton();
  s.menu->NextButton();
  EXPECT_FLOAT_EQ(s.K(), 1) << "Next at the last thumbnail stays there";
  EXPECT_EQ(s.Clicks(), 3);
  s.Frames(1);
  EXPECT_NEAR(s.bar->Value(), 0.1f, 1e-5) << "the bar eases towards the target";
  s.Frames(200);
  EXPECT_NEAR(s.bar->Value(), 1, 1e-3);
  s.menu->PreviousButton();
  EXPECT_NEAR(s.K(), 0.5f, 1e-3);

  s.bar->SetValue(0.2f);
  // The drag makes the bar's present value the target and clears the flag, so the next frame does
  // not ease 0.2 towards the old target of 0.5.
  s.menu->ContentDrag();
  EXPECT_FALSE(s.Clicked());
  EXPECT_FLOAT_EQ(s.K(), 0.2f);
  s.Frames(1);
  EXPECT_FLOAT_EQ(s.bar->Value(), 0.2f) << "dragging leaves the bar to the player";
}

TEST(SliderMenuTest, OneThumbnailNeverMatchesAWindow) {
  Slider s(1);
  s.Frames(1);
  EXPECT_EQ(*static_cast<float*>(s.FieldOf("n")), 0);
  EXPECT_TRUE(std::isinf(s.Steps()));
  s.bar->SetValue(0.3f);
  s.Frames(5);
  EXPECT_FLOAT_EQ(s.bar->Value(), 0.3f);
  // A z of 1 shows that the scale was never interpolated, since that would have set it to 0.
  EXPECT_EQ(s.Thumb(0).LocalScale(), Vec3(1, 1, 1));
  s.menu->NextButton();
  EXPECT_FLOAT_EQ(s.K(), 1);
  EXPECT_TRUE(s.tw.Diagnostics().empty());
}

}  // namespace
}  // namespace rw
