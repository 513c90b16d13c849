// Retained UI: buttons and their on-click lists, pointer routing, fill amounts, sliders,
// layout and scroll views.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/io/EngineIo.h"
#include "platform/Objects.h"
#include "platform/UI.h"
#include "support/TestSupport.h"

namespace rw {
namespace {

using test::TestWorld;

// Receives the calls that the tests' on-click, slider and scroll lists make. Each operation
// appends its name and argument as text, so one vector shows which entries ran, in what order and
// what the argument had become. The four signatures (none, int, float, string) give the argument
// conversion something to convert to.
class UiProbe : public Behaviour {
 public:
  std::vector<std::string> calls;
  void Hit() { calls.push_back("Hit"); }
  void Level(int n) { calls.push_back("Level " + std::to_string(n)); }
  // std::to_string prints six decimals for a floating value, so a 2 arrives in the log as "Zoom
  // 2.000000".
  void Zoom(float v) { calls.push_back("Zoom " + std::to_string(v)); }
  void Named(std::string s) { calls.push_back("Named " + s); }
};

// Runs from SetUp for every test in the fixture. The type and operation names given here are the
// strings that Call() and the hand-made UiCall entries look up, so a rename has to be made in both
// places.
void RegisterProbe() {
  test::RegisterOnce<UiProbe>("UiProbe", [](auto& t) {
    t.Op("Hit", &UiProbe::Hit).Op("Level", &UiProbe::Level).Op("Zoom", &UiProbe::Zoom).Op("Named", &UiProbe::Named);
  });
}

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterProbe();
    // The pixel numbers in the tests below start from this 800 x 600 screen, unless a test sets
    // its own size.
    io.Input().SetScreenSize(800, 600);
    canvasObject = &CreateObject("Canvas");
    canvas = &canvasObject->AddComponent<Canvas>();
    // Elements are placed in screen pixels here; the scaling rule has a test of its own.
    canvas->uiScaleMode = CanvasScaleMode::ConstantPixelSize;
    // The probe sits on an object of its own, outside the canvas. Hiding the canvas or a button
    // therefore never hides the target, and a missing call can only come from the button's side.
    probe = &CreateObject("Menu").AddComponent<UiProbe>();
  }
  // A button of 100 x 50 with its lower-left corner at (x, y), under the canvas.
  Button& MakeButton(const std::string& name, float x, float y, UiCall call) {
    GameObject& go = CreateObject(name);
    go.GetTransform().SetParent(&canvasObject->GetTransform());
    auto& rt = go.AddComponent<RectTransform>();
    // Both anchors and the pivot at zero make anchoredPosition the lower-left corner, in pixels
    // from the screen's lower-left corner.
    rt.anchorMin = rt.anchorMax = {0, 0};
    rt.pivot = {0, 0};
    rt.anchoredPosition = {x, y};
    rt.sizeDelta = {100, 50};
    go.AddComponent<Image>();
    auto& b = go.AddComponent<Button>();
    // The entry is added after AddComponent, so a check that runs when the button is created sees
    // an empty list here.
    b.onClick.push_back(std::move(call));
    return b;
  }
  // An entry aimed at the probe, so it may be used only after SetUp has set the pointer. Left at
  // Absent, the argument is open: a slider then passes its own new value, as the slider test
  // shows.
  UiCall Call(std::string op, Value arg = Absent{}) { return UiCall{probe->Owner(), "UiProbe", std::move(op), UiArg(arg)}; }

  TestWorld w;
  // Must stay below w: members are initialized in order of declaration, and this one installs into
  // w's world. It is a reference, since the world owns the system.
  EngineIo& io = w.world.Install<EngineIo>();
  // The three pointers own nothing. The objects belong to the world and are filled in by SetUp.
  GameObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
  UiProbe* probe = nullptr;
};

// Calls Click() directly, with no pointer involved, so only the list and the conversions are
// tested.
TEST_F(UiTest, ClickCallsTheListWithArgumentsConvertedToTheOperation) {
  Button& b = MakeButton("Play", 0, 0, Call("Hit"));
  // The string "3" has to reach Level(int) as the number 3. The integer 2 below has to reach
  // Zoom(float) as 2.0.
  b.onClick.push_back(Call("Level", std::string("3")));
  b.onClick.push_back(Call("Named", std::string("GamePlay 1")));
  b.onClick.push_back(Call("Zoom", std::int64_t{2}));
  EXPECT_TRUE(b.Click());
  std::vector<std::string> want = {"Hit", "Level 3", "Named GamePlay 1", "Zoom 2.000000"};
  EXPECT_EQ(probe->calls, want);
}

// Goes through the ways a button can be out of reach, checking both a direct Click() and a tap
// through the input for each.
TEST_F(UiTest, HiddenOrNotInteractableButtonsCallNothing) {
  struct Case {
    const char* what;
    // Lambdas without captures convert to this plain function pointer. The canvas is passed as
    // well because the last case acts on it and not on the button.
    void (*hide)(Button&, Canvas&);
  } cases[] = {
      {"object hidden", [](Button& b, Canvas&) { b.Owner().SetActive(false); }},
      {"parent hidden", [](Button& b, Canvas&) { b.Owner().GetTransform().Parent()->Owner().SetActive(false); }},
      {"button disabled", [](Button& b, Canvas&) { b.SetEnabled(false); }},
      {"not interactable", [](Button& b, Canvas&) { b.interactable = false; }},
      {"canvas disabled", [](Button&, Canvas& c) { c.SetEnabled(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a fresh button at the same place, so changes made to the button itself need
    // no undoing.
    Button& b = MakeButton(std::string("B ") + c.what, 0, 0, Call("Hit"));
    c.hide(b, *canvas);
    EXPECT_FALSE(b.Click());
    // Nor does a real tap on it.
    io.Input().Tap({50, 25});
    // The tap at (50, 25) is the middle of the 100 x 50 button, so it would hit if the button were
    // reachable. The probe's list is never cleared, so a call leaking from one case would fail the
    // later ones too.
    w.Frames(2);
    EXPECT_TRUE(probe->calls.empty());
    // Two of the cases change the shared canvas or its object. Without these two resets the
    // following cases would pass because the canvas is off, not because of what they set up.
    canvas->SetEnabled(true);
    b.Owner().GetTransform().Parent()->Owner().SetActive(true);
    // Destruction takes effect at the end of a frame, hence the extra frame: the old button must
    // be gone before the next one is placed on the same spot.
    Destroy(b.Owner());
    w.Frames(1);
  }
}

// One entry without a target, one with an unknown operation and one good entry. The entries were
// added after the button was created, so the two diagnostics come from the click.
TEST_F(UiTest, ABrokenEntryIsADiagnosticAndTheRestStillRun) {
  Button& b = MakeButton("Play", 0, 0, UiCall{nullptr, "UiProbe", "Hit", {}});
  b.onClick.push_back(Call("NoSuchOp"));
  b.onClick.push_back(UiCall{probe->Owner(), "", "Hit", {}});  // no type: the first that has it
  // The result says that the click was accepted, not that every entry worked: two of the three
  // fail here and it is still true.
  EXPECT_TRUE(b.Click());
  EXPECT_EQ(probe->calls, std::vector<std::string>{"Hit"});
  auto d = w.Diagnostics();
  // An assertion that stops the test, because the lines below index into the list.
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[0], "Button on 'Play': onClick[0]: the target object is missing");
  EXPECT_NE(d[1].find("onClick[1]"), std::string::npos);
  EXPECT_NE(d[1].find("NoSuchOp"), std::string::npos);
}

// No click is made in this test. The good third entry must add no diagnostic, so exactly two are
// expected.
TEST_F(UiTest, EntriesThatCanNeverWorkAreReportedWhenTheButtonIsCreated) {
  GameObject& go = CreateObject("Broken");
  // The object is switched off first because a component added to an active object is created at
  // once, when its list would still be empty. Here creation waits for SetActive(true), after the
  // list is filled.
  go.SetActive(false);
  Button& b = go.AddComponent<Button>();
  b.onClick = {Call("Nope"), UiCall{probe->Owner(), "NoSuchType", "Hit", {}}, Call("Hit")};
  go.SetActive(true);
  // A known type without the operation and an unknown type give different messages, each with the
  // index of its entry.
  std::vector<std::string> want = {"Button on 'Broken': onClick[0]: UiProbe has no operation 'Nope'",
                                   "Button on 'Broken': onClick[1]: no type named 'NoSuchType'"};
  EXPECT_EQ(w.Diagnostics(), want);
}

// Three gestures with touch ids of their own: released over the button, released elsewhere, and
// canceled. Only the first may click, so the count stays at 1 to the end.
TEST_F(UiTest, APressClicksOnlyWhenReleasedOverTheSameButton) {
  MakeButton("Play", 100, 100, Call("Hit"));
  // The button covers x 100 to 200 and y 100 to 150, so (150, 120) is inside it and (400, 400) is
  // not.
  io.Input().FeedTouch(1, TouchPhase::Began, {150, 120});
  w.Frames(1);
  EXPECT_TRUE(probe->calls.empty());  // not on the press
  io.Input().FeedTouch(1, TouchPhase::Ended, {150, 120});
  w.Frames(1);
  EXPECT_EQ(probe->calls.size(), 1u);

  io.Input().FeedTouch(2, TouchPhase::Began, {150, 120});
  w.Frames(1);
  io.Input().FeedTouch(2, TouchPhase::Ended, {400, 400});  // slid off
  w.Frames(1);
  // The canceled touch ends over the button, which shows that the position alone is not enough:
  // the phase has to be Ended.
  io.Input().FeedTouch(3, TouchPhase::Began, {150, 120});
  w.Frames(1);
  io.Input().FeedTouch(3, TouchPhase::Canceled, {150, 120});
  w.Frames(1);
  EXPECT_EQ(probe->calls.size(), 1u);
}

// Both events are fed before a frame has run, so the input has to keep the press as well as the
// release instead of just the latest state.
TEST_F(UiTest, APressAndReleaseBetweenTwoFramesClicks) {
  MakeButton("Play", 100, 100, Call("Hit"));
  io.Input().FeedTouch(1, TouchPhase::Began, {150, 120});
  io.Input().FeedTouch(1, TouchPhase::Ended, {150, 120});
  w.Frames(2);
  EXPECT_EQ(probe->calls.size(), 1u);
  // Mouse button events carry no position, so the move has to be fed before the press.
  io.Input().FeedMouseMove({150, 120});
  io.Input().FeedMouseButton(0, true);
  io.Input().FeedMouseButton(0, false);
  w.Frames(2);
  EXPECT_EQ(probe->calls.size(), 2u);
}

// The buttons overlap: Under covers x 100 to 200 and y 100 to 150, Over x 120 to 220 and y 110 to
// 160. The point (150, 120) is in both, and the sibling added later is on top.
TEST_F(UiTest, TheTopmostElementTakesThePress) {
  MakeButton("Under", 100, 100, Call("Level", std::int64_t{1}));
  Button& over = MakeButton("Over", 120, 110, Call("Level", std::int64_t{2}));
  io.Input().Tap({150, 120});
  w.Frames(2);
  EXPECT_EQ(probe->calls, std::vector<std::string>{"Level 2"});
  // A non-interactable button on top still takes the press, and nothing runs.
  over.interactable = false;
  io.Input().Tap({150, 120});
  w.Frames(2);
  // Still 1: the press neither ran Over's entry nor fell through to Under, which would have logged
  // "Level 1".
  EXPECT_EQ(probe->calls.size(), 1u);
}

// The values are exact in a float, so they can be compared with EXPECT_EQ.
TEST_F(UiTest, FillAmountIsHeldWithinZeroToOne) {
  GameObject& go = CreateObject("Bar");
  Image& img = go.AddComponent<Image>();
  struct Case {
    // NaN has a case of its own because every ordered comparison with it is false, so a clamp
    // written with plain comparisons can let it through. It has to read as 0.
    float in, want;
  } cases[] = {{0.25f, 0.25f}, {-1, 0}, {1.5f, 1}, {std::nanf(""), 0}, {1, 1}, {0, 0}};
  for (const Case& c : cases) {
    img.SetFillAmount(c.in);
    EXPECT_EQ(img.FillAmount(), c.want) << c.in;
  }
  // Writes through the registry (the drive language, scene files) are held the same way.
  const FieldDesc* f = img.Type()->FindField("fillAmount");
  ASSERT_NE(f, nullptr);
  // This writes to the member's address, not through SetFillAmount. The range is held by afterSet,
  // so code that writes a field this way has to call it afterwards: 3.0 then reads as 1.
  ASSERT_EQ(f->type()->write(f->address(&img), 3.0), "");
  f->afterSet(&img);
  EXPECT_EQ(img.FillAmount(), 1);
}

// Five sets give three calls. 2.5 rounds to 2 and notifies, 2.4 rounds to the same 2 and does not,
// 9 is cut to 4, -3 is cut to 0, and the last set is silent by request.
TEST_F(UiTest, SliderHoldsItsRangeAndNotifiesOnChange) {
  GameObject& go = CreateObject("Zoom");
  Slider& s = go.AddComponent<Slider>();
  s.minValue = 0;
  s.maxValue = 4;
  s.wholeNumbers = true;
  // No argument is stored in the entry, so Zoom receives the slider's value after rounding and
  // clamping.
  s.onValueChanged.push_back(Call("Zoom"));
  s.SetValue(2.5f);  // halves to even
  EXPECT_EQ(s.Value(), 2);
  s.SetValue(2.4f);  // still 2: no call
  s.SetValue(9);
  s.SetValue(-3);
  s.SetValueWithoutNotify(3);
  std::vector<std::string> want = {"Zoom 2.000000", "Zoom 4.000000", "Zoom 0.000000"};
  EXPECT_EQ(probe->calls, want);
  EXPECT_EQ(s.Value(), 3);
  // (3 - 0) / (4 - 0) = 0.75, taken from the value that was set without a call.
  EXPECT_FLOAT_EQ(s.NormalizedValue(), 0.75f);
}

TEST_F(UiTest, RectanglesFollowAnchorsPivotsAndScale) {
  GameObject& panel = CreateObject("Panel");
  panel.GetTransform().SetParent(&canvasObject->GetTransform());
  auto& prt = panel.AddComponent<RectTransform>();
  prt.anchorMin = {0, 0};
  prt.anchorMax = {1, 1};  // stretched over the screen, 20 pixels in
  // With stretched anchors sizeDelta is added to the parent's size: 800 - 40 = 760 and 600 - 40 =
  // 560, centred, which leaves 20 on each side.
  prt.sizeDelta = {-40, -40};
  EXPECT_EQ(prt.ScreenRect(), (Rect{20, 20, 760, 560}));

  GameObject& item = CreateObject("Item");
  item.GetTransform().SetParent(&panel.GetTransform());
  auto& irt = item.AddComponent<RectTransform>();
  irt.anchorMin = irt.anchorMax = {1, 1};  // top-right corner of the panel
  irt.pivot = {1, 1};
  irt.anchoredPosition = {-10, -10};
  irt.sizeDelta = {100, 50};
  // The panel's top-right corner is at (780, 580). The offset puts the item's pivot at (770, 570),
  // and as the pivot is its own top-right corner, the rectangle starts at (670, 520).
  EXPECT_EQ(irt.ScreenRect(), (Rect{670, 520, 100, 50}));

  // Scale about the item's own pivot, then the panel's scale about its centre.
  item.GetTransform().SetLocalScale({2, 2, 1});
  // The pivot at (770, 570) stays put while the size doubles to 200 x 100, so the origin moves to
  // (570, 470).
  EXPECT_EQ(irt.ScreenRect(), (Rect{570, 470, 200, 100}));
  panel.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
  // The panel's centre is (400, 300). Halving the distances to it gives 400 + 170 / 2 = 485 and
  // 300 + 170 / 2 = 385, and the doubled size is halved back to 100 x 50.
  EXPECT_EQ(irt.ScreenRect(), (Rect{485, 385, 100, 50}));

  // A new screen size moves everything anchored to it.
  io.Input().SetScreenSize(1000, 600);
  panel.GetTransform().SetLocalScale({1, 1, 1});
  item.GetTransform().SetLocalScale({1, 1, 1});
  // The panel now ends at x = 980, so the pivot is at 970 and the left edge at 870. The height did
  // not change, and neither does y.
  EXPECT_EQ(irt.ScreenRect(), (Rect{870, 520, 100, 50}));
}

// The scale is the smaller of width / 1280 and height / 720. For 800 x 600 that is min(0.625,
// 0.833) = 0.625, so the whole reference layout stays on the screen.
TEST_F(UiTest, CanvasesScaleALayoutMadeFor1280x720SoItFitsEveryScreen) {
  canvas->uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;  // every canvas's default
  // Under a canvas with a rectangle of its own and one without: both are the screen.
  GameObject& other = CreateObject("Other canvas");
  // Its scale mode is left alone on purpose of the check: the elements below it are scaled by the
  // default.
  other.AddComponent<Canvas>();
  other.AddComponent<RectTransform>();
  auto child = [&](GameObject& parent, const char* name, Vec2 amin, Vec2 amax, Vec2 pivot, Vec2 at, Vec2 size) {
    GameObject& go = CreateObject(name);
    go.GetTransform().SetParent(&parent.GetTransform());
    auto& rt = go.AddComponent<RectTransform>();
    rt.anchorMin = amin;
    rt.anchorMax = amax;
    rt.pivot = pivot;
    rt.anchoredPosition = at;
    rt.sizeDelta = size;
    return &rt;
  };
  // Stretched with no margin, so it always equals the screen in pixels, while Size() stays in
  // canvas units: 800 x 600 at 0.625 is 1280 x 960 units.
  RectTransform* backdrop = child(*canvasObject, "Backdrop", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // 200 x 100, 20 units in from the bottom-right corner.
  RectTransform* corner = child(*canvasObject, "Corner", {1, 0}, {1, 0}, {1, 0}, {-20, 20}, {200, 100});
  // The reference's whole width, centred.
  RectTransform* bar = child(other, "Bar", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1280, 80});
  // A child of the bar, not of a canvas. Its offset and size must be scaled once, not again for
  // each level.
  RectTransform* inBar = child(bar->Owner(), "Label", {0, 0}, {0, 0}, {0, 0}, {10, 10}, {100, 20});

  struct Case {
    int w, h;
    float k;  // the scale that must result
  } cases[] = {
      {1280, 720, 1},      {2560, 1440, 2},  // the reference and twice it
      {800, 600, 0.625f},                    // narrower than 16:9: the width decides
      {720, 1280, 0.5625f},                  // portrait: the width decides
      {2560, 1080, 1.5f},                    // wider than 16:9: the shorter side decides
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    io.Input().SetScreenSize(c.w, c.h);
    const float W = static_cast<float>(c.w), H = static_cast<float>(c.h), k = c.k;
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), k);
    EXPECT_FLOAT_EQ(Screen::UiScale(), k);
    EXPECT_EQ(backdrop->ScreenRect(), (Rect{0, 0, W, H}));
    EXPECT_EQ(backdrop->Size(), (Vec2{W / k, H / k}));
    Rect r = corner->ScreenRect();
    // 220 is the 20 units of margin plus the 200 of width. At 800 x 600 this is 800 - 137.5 =
    // 662.5.
    EXPECT_FLOAT_EQ(r.x, W - 220 * k);
    EXPECT_FLOAT_EQ(r.y, 20 * k);
    EXPECT_FLOAT_EQ(r.width, 200 * k);
    EXPECT_FLOAT_EQ(r.height, 100 * k);
    Rect b = bar->ScreenRect();
    // The bar is as wide as the reference, so it fills the screen exactly when the width decides.
    // The hundredth of a pixel allows for rounding at that edge.
    EXPECT_GE(b.x, -0.01f);
    EXPECT_LE(b.x + b.width, W + 0.01f);
    EXPECT_FLOAT_EQ(b.width, 1280 * k);
    Rect l = inBar->ScreenRect();
    EXPECT_FLOAT_EQ(l.x, b.x + 10 * k);
    EXPECT_FLOAT_EQ(l.width, 100 * k);
    EXPECT_EQ(inBar->ParentScreenScale(), (Vec2{k, k}));
  }

  // A canvas that keeps pixels, and a degenerate screen, do not scale.
  canvas->uiScaleMode = CanvasScaleMode::ConstantPixelSize;
  io.Input().SetScreenSize(2560, 1440);
  // Units are pixels again: 2560 - 20 - 200 = 2340.
  EXPECT_EQ(corner->ScreenRect(), (Rect{2340, 20, 200, 100}));
  // A zero in the screen or in the reference would give a scale of 0 or a division by 0. Both have
  // to fall back to 1.
  EXPECT_FLOAT_EQ(Canvas::FitScale({0, 720}, {1280, 720}), 1);
  EXPECT_FLOAT_EQ(Canvas::FitScale({1280, 720}, {0, 0}), 1);
}

// The scale here is the shorter side over 720, whichever side that is. At 600 x 1000 it is 600 /
// 720 = 0.833, where fitting the whole 1280 x 720 reference would shrink everything to 600 / 1280
// = 0.469.
TEST_F(UiTest, AHudCanvasMatchesTheShorterSideSoItsTextKeepsItsSizeInPortrait) {
  canvas->uiScaleMode = CanvasScaleMode::MatchShorterSide;
  GameObject& go = CreateObject("Corner");
  go.GetTransform().SetParent(&canvasObject->GetTransform());
  auto& corner = go.AddComponent<RectTransform>();
  corner.anchorMin = corner.anchorMax = corner.pivot = {1, 1};
  corner.anchoredPosition = {-20, -20};
  corner.sizeDelta = {200, 100};
  struct Case {
    int w, h;
    float k;
  } cases[] = {{1280, 720, 1}, {800, 600, 600 / 720.0f}, {720, 1280, 1}, {600, 1000, 600 / 720.0f}, {2560, 1440, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    io.Input().SetScreenSize(c.w, c.h);
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), c.k);
    EXPECT_FLOAT_EQ(Screen::HudScale(), c.k);
    // Still anchored to its corner.
    const Rect r = corner.ScreenRect();
    // At 600 x 1000 the element starts at 600 - 183.33 = 416.67 across and 1000 - 100 = 900 up.
    // The tolerance is there because 600 / 720 has no exact float.
    EXPECT_NEAR(r.x, c.w - 220 * c.k, 1e-3f);
    EXPECT_NEAR(r.y, c.h - 120 * c.k, 1e-3f);
    EXPECT_NEAR(r.width, 200 * c.k, 1e-3f);
    EXPECT_NEAR(r.height, 100 * c.k, 1e-3f);
  }
  EXPECT_FLOAT_EQ(Canvas::ShorterSideScale({0, 720}, {1280, 720}), 1);
}

// A canvas with a portrait and a 4:3 reference fits the one nearest the screen's shape, and an
// element takes the rectangle laid out for that shape: 4:3 up to halfway to 16:9 (3:2 and square
// included), 16:9 from there (16:10 included), portrait once taller than wide.
TEST_F(UiTest, ACanvasFitsTheReferenceOfTheScreensShapeAndItsElementsTakeTheirRectangleForIt) {
  // Halfway between 4:3 (1.333) and 16:9 (1.778) is about 1.556. That makes 1920 x 1200 (1.6) wide
  // and 1080 x 720 (1.5) narrow.
  canvas->uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
  canvas->portraitReferenceResolution = {720, 1280};
  canvas->narrowReferenceResolution = {960, 720};
  GameObject& go = CreateObject("Panel");
  go.GetTransform().SetParent(&canvasObject->GetTransform());
  auto& rt = go.AddComponent<RectTransform>();
  // The element's own rectangle is the one for wide screens. NarrowRect and PortraitRect on the
  // same object replace it for their shapes. Anchors and pivot stay at their defaults, which the
  // centre-based checks below rely on.
  rt.anchoredPosition = {-300, 0};
  rt.sizeDelta = {200, 100};
  auto& narrow = go.AddComponent<NarrowRect>();
  narrow.anchoredPosition = {-200, 0};
  narrow.sizeDelta = {200, 100};
  narrow.scale = {1.1f, 1.1f};
  auto& portrait = go.AddComponent<PortraitRect>();
  portrait.anchoredPosition = {0, 300};
  portrait.sizeDelta = {200, 100};
  enum Shape { kWide, kNarrow, kPortrait };
  const struct {
    // Within the chosen reference the smaller ratio still decides. 600 x 1000 fits 720 x 1280 with
    // min(0.833, 0.781) = 0.781, and 1280 x 1024 fits 960 x 720 with min(1.333, 1.422) = 1.333.
    int w, h;
    float k;
    Shape shape;
  } cases[] = {{1280, 720, 1, kWide},           {1920, 1200, 1.5f, kWide},        {2560, 1080, 1.5f, kWide},
               {800, 600, 800 / 960.0f, kNarrow}, {1024, 768, 1024 / 960.0f, kNarrow}, {1280, 1024, 1280 / 960.0f, kNarrow},
               {1080, 720, 1, kNarrow},         {1000, 1000, 1000 / 960.0f, kNarrow}, {720, 1280, 1, kPortrait},
               {600, 1000, 1000 / 1280.0f, kPortrait}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    io.Input().SetScreenSize(c.w, c.h);
    EXPECT_EQ(NarrowRect::ScreenIsNarrow(), c.shape == kNarrow);
    EXPECT_EQ(PortraitRect::ScreenIsPortrait(), c.shape == kPortrait);
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), c.k);
    const Vec2 centre{c.w / 2.0f, c.h / 2.0f};
    const Vec2 at = c.shape == kWide ? Vec2{-300, 0} : c.shape == kNarrow ? Vec2{-200, 0} : Vec2{0, 300};
    const float size = c.shape == kNarrow ? 1.1f : 1.0f;
    const Rect r = rt.ScreenRect();
    // Centres are compared because the narrow layout also scales the element. At 800 x 600 the
    // centre is at 400 - 200 * 0.833 = 233.3 and the width is 200 * 1.1 * 0.833 = 183.3.
    EXPECT_NEAR(r.x + r.width / 2, centre.x + at.x * c.k, 1e-3f);
    EXPECT_NEAR(r.y + r.height / 2, centre.y + at.y * c.k, 1e-3f);
    EXPECT_NEAR(r.width, 200 * size * c.k, 1e-3f);
  }
  // Without a 4:3 reference a 4:3 screen fits the wide one, as before.
  canvas->narrowReferenceResolution = {0, 0};
  io.Input().SetScreenSize(800, 600);
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.625f);
}

// The view is 200 wide and the content 600, so the content can travel 400 pixels. A normalized
// position p puts its left edge at -400 * p.
TEST_F(UiTest, ScrollBarPositionsTheContentAndADragMovesIt) {
  GameObject& view = CreateObject("View");
  view.GetTransform().SetParent(&canvasObject->GetTransform());
  auto& vrt = view.AddComponent<RectTransform>();
  vrt.anchorMin = vrt.anchorMax = vrt.pivot = {0, 0};
  vrt.sizeDelta = {200, 100};
  view.AddComponent<Image>();
  GameObject& content = CreateObject("Content");
  content.GetTransform().SetParent(&view.GetTransform());
  auto& crt = content.AddComponent<RectTransform>();
  crt.anchorMin = crt.anchorMax = crt.pivot = {0, 0};
  crt.sizeDelta = {600, 100};
  GameObject& barObject = CreateObject("Bar");
  Scrollbar& bar = barObject.AddComponent<Scrollbar>();
  ScrollView& sv = view.AddComponent<ScrollView>();
  sv.content = &crt;
  sv.vertical = false;
  // Without inertia the content does not coast after a release, so its place follows from the
  // pointer and the spring alone.
  sv.inertia = false;
  sv.horizontalScrollbar = &bar;
  sv.onContentDrag.push_back(Call("Hit"));

  // The bar's value reaches the content during the next frame, so the position is read after it.
  bar.SetValue(0.5f);
  w.Frames(1);
  EXPECT_FLOAT_EQ(crt.ScreenRect().x, -200);
  EXPECT_FLOAT_EQ(sv.NormalizedPosition().x, 0.5f);

  // A press that moves past the threshold drags the content and reports each drag.
  io.Input().FeedTouch(1, TouchPhase::Began, {100, 50});
  w.Frames(1);
  io.Input().FeedTouch(1, TouchPhase::Moved, {60, 50});
  w.Frames(1);
  // The full 40 pixels of the move count, threshold included: -200 - 40 = -240. The bar follows
  // with 240 / 400 = 0.6.
  EXPECT_FLOAT_EQ(crt.ScreenRect().x, -240);
  EXPECT_FLOAT_EQ(bar.Value(), 0.6f);
  // One entry only: moving the content by the bar reported nothing, and neither did the press
  // before it moved.
  EXPECT_EQ(probe->calls, std::vector<std::string>{"Hit"});
  io.Input().FeedTouch(1, TouchPhase::Ended, {60, 50});
  w.Frames(1);

  // Past the end the elastic view springs back inside.
  sv.SetNormalizedPosition({1, 0});
  io.Input().FeedTouch(2, TouchPhase::Began, {150, 50});
  w.Frames(1);
  io.Input().FeedTouch(2, TouchPhase::Moved, {50, 50});
  w.Frames(1);
  EXPECT_LT(crt.ScreenRect().x, -400);
  io.Input().FeedTouch(2, TouchPhase::Ended, {50, 50});
  w.Frames(120);
  // After 120 frames, two seconds, the spring has to be within half a pixel of the end.
  EXPECT_NEAR(crt.ScreenRect().x, -400, 0.5f);
}

}  // namespace
}  // namespace rw
