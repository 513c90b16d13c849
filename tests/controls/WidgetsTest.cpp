// The frame-rate meter and its label, the radial progress bar and the weapon swap.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/FPSDisplay.h"
#include "controls/FPSReader.h"
#include "controls/RadialProgressBar.h"
#include "controls/SwitchWeapon.h"
#include "engine/io/EngineIo.h"
#include "platform/Objects.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "support/TestSupport.h"

namespace rw {
namespace {

// Runs four small components through simulated frames of known length and checks what they log,
// draw or switch. Component fields are reached by name through the type's field descriptions,
// which lets a test read the meter's counters or plant values in them. The time scale and the
// meter's static instance live outside the fixtures, so these are set before a component is added,
// and tests that pause the game put the scale back to 1.
template <class T>
T& FieldOf(Component& c, std::string_view name) {
  const FieldDesc* f = c.Type()->FindField(name);
  if (!f) throw std::runtime_error("no field " + std::string(name));
  // The cast is unchecked: T has to match the field's declared type. What comes back is a
  // reference into the live component, so assigning to it changes the component's state.
  return *static_cast<T*>(f->address(&c));
}

class FPSReaderTest : public ::testing::Test {
 protected:
  FPSReaderTest() {
    Time::SetScale(1);
    // A later meter removes itself when one is already registered, so an instance left from an
    // earlier test must be cleared before this one is added.
    FPSReader::_Instance = nullptr;
    meter = &CreateObject("Meter").AddComponent<FPSReader>();
  }
  ~FPSReaderTest() override { Time::SetScale(1); }
  void RunFor(double seconds, double dt = 1.0 / 60) {
    // Adding 0.5 rounds to the nearest whole frame, so a quotient that lands just under 12 for 0.2
    // seconds still runs 12 frames.
    for (int i = 0, n = static_cast<int>(seconds / dt + 0.5); i < n; ++i) tw.world.Frame(dt);
  }
  int Bands() const {
    auto lines = tw.Lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
      // Other log lines, such as the object name a surplus meter leaves behind, must not count as
      // bands.
      return l.rfind("FPS (", 0) == 0 || l == "Garbage Values";
    }));
  }
  std::string LastLine() const { return tw.Lines().empty() ? "" : tw.Lines().back(); }
  // Members are built before the constructor's body runs, so the world already exists when the
  // meter's object is created.
  test::TestWorld tw;
  FPSReader* meter = nullptr;
};

TEST_F(FPSReaderTest, LogsTheBandOfTheAverageEveryTenSecondsOfGameTime) {
  RunFor(9.9);
  EXPECT_EQ(Bands(), 0);
  RunFor(0.2);
  EXPECT_EQ(Bands(), 1);
  EXPECT_EQ(LastLine(), "FPS (56-60)");
  EXPECT_EQ(FieldOf<int>(*meter, "AvgFPS"), 60);
  // This reaches 19.7 seconds and the next run 20.1, which pins the second band to the
  // twenty-second mark.
  RunFor(9.6);
  EXPECT_EQ(Bands(), 1);
  RunFor(0.4);
  EXPECT_EQ(Bands(), 2);

  // A paused game takes no samples and logs nothing; the smoothed rate runs away meanwhile.
  Time::SetScale(0);
  RunFor(30);
  EXPECT_EQ(Bands(), 2);
  EXPECT_GT(FieldOf<float>(*meter, "fps"), 1e6f);
}

TEST_F(FPSReaderTest, AveragesTenSamplesHalvesToEvenIntoItsBand) {
  struct Case {
    std::vector<float> samples;
    int average;
    const char* text;
  };
  // The mixed rows tell rounding to even from its neighbours: rounding half up would make 42.5
  // into 43, and truncation would make 43.5 into 43. The others probe the band edges, where 100
  // still has a band of its own, 101 falls in the open one and 0 in none.
  const Case cases[] = {
      {std::vector<float>(10, 30), 30, "FPS (26-30)"},
      {{40, 40, 40, 40, 40, 40, 40, 40, 45, 60}, 42, "FPS (41-45)"},  // mean 42.5
      {{40, 40, 40, 40, 40, 40, 45, 45, 45, 60}, 44, "FPS (41-45)"},  // mean 43.5
      {std::vector<float>(10, 1), 1, "FPS (1-5)"},
      {std::vector<float>(10, 100), 100, "FPS (96-100)"},
      {std::vector<float>(10, 101), 101, "FPS (100>>)"},
      {std::vector<float>(10, 0), 0, "Garbage Values"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    RunFor(0.5);
    // Ten samples in, as the eleventh run would find them.
    auto& samples = FieldOf<List<float>>(*meter, "FPSec");
    samples.assign(c.samples.begin(), c.samples.end());
    // At this count the next run averages the list without adding a sample to it, so one second is
    // enough to get a band.
    FieldOf<int>(*meter, "SecCount") = 11;
    // The cases share one meter and one log, so the bands are counted relative to those already
    // there.
    const int before = Bands();
    RunFor(1);
    EXPECT_EQ(Bands(), before + 1);
    EXPECT_EQ(LastLine(), c.text);
    EXPECT_EQ(FieldOf<int>(*meter, "AvgFPS"), c.average);
    // A sum left over from this average would be carried into the following one.
    EXPECT_EQ(FieldOf<float>(*meter, "TotFps"), 0);
  }
}

TEST_F(FPSReaderTest, OneMeterForTheRunAndALaterOneRemovesItself) {
  RunFor(5);
  GameObject& second = CreateObject("Second Meter");
  second.AddComponent<FPSReader>();
  tw.Frames(1);
  EXPECT_EQ(tw.Lines().back(), "Second Meter");
  EXPECT_EQ(FindObjectsOfType<FPSReader>(true).size(), 1u);
  EXPECT_EQ(FPSReader::_Instance.Get(), meter);

  ASSERT_TRUE(tw.world.LoadNow(std::string(ROTWATCH_TEST_DIR) + "/fixtures/controls/NextScene.json"));
  tw.Frames(1);
  ASSERT_EQ(FindObjectsOfType<FPSReader>(true).size(), 1u) << "the meter survives the scene load";
  // Together with the 5 seconds before the load this passes ten; a meter restarted by the load
  // would have only about 5.2 seconds and no band yet.
  RunFor(5.2);
  EXPECT_EQ(Bands(), 1) << "the first meter kept counting across the load";
}

TEST(FPSDisplayTest, TheLabelIsTwoHundredthsOfTheScreenHighInDarkBlueAndReadsThroughAPause) {
  test::TestWorld tw;
  EngineIo& io = tw.world.Install<EngineIo>();
  CreateObject("Display").AddComponent<FPSDisplay>();
  for (int i = 0; i < 300; ++i) tw.world.Frame(0.016);
  // A paused game still draws its frames at their real rate.
  Time::SetScale(0);
  for (int i = 0; i < 300; ++i) tw.world.Frame(0.016);
  Time::SetScale(1);
  // Both sizes are truncated: 2% of 720 is 14.4 and gives 14, 2% of 1080 is 21.6 and gives 21. The
  // text stays the same for both, as a 16 ms frame is 62.5 a second, shown as 63.
  for (auto [height, size] : {std::pair{720, 14}, std::pair{1080, 21}}) {
    io.Input().SetScreenSize(1280, height);
    // The pass is recorded while a frame is drawn, so the new height shows only after another
    // frame.
    tw.world.Frame(0.016);
    const auto& pass = io.Gui().LastPass();
    ASSERT_EQ(pass.size(), 1u);
    EXPECT_EQ(pass[0].text, "16.0 ms (63 fps)");
    EXPECT_EQ(pass[0].rect, (Rect{0, 0, 1280, static_cast<float>(size)}));
    EXPECT_EQ(pass[0].fontSize, size);
    EXPECT_EQ(pass[0].style.alignment, TextAnchor::UpperLeft);
    EXPECT_EQ(pass[0].style.normal.textColor, (Color{0, 0, 0.5f, 1}));
  }
}

class RadialProgressBarTest : public ::testing::Test {
 protected:
  RadialProgressBarTest() {
    Time::SetScale(1);
    bar = &CreateObject("Bar").AddComponent<RadialProgressBar>();
    bar->image = &CreateObject("Dial").AddComponent<Image>();
    bar->loadingpercent = &CreateObject("Percent").AddComponent<Text>();
  }
  ~RadialProgressBarTest() override { Time::SetScale(1); }
  test::TestWorld tw;
  RadialProgressBar* bar = nullptr;
};

TEST_F(RadialProgressBarTest, FillsInTenSecondsOfGameTimeThenSaysDone) {
  // The bar carries on from whatever fill the image has, so an empty start must be set explicitly.
  bar->image->SetFillAmount(0);
  for (int i = 0; i < 60 * 9; ++i) tw.world.Frame(1.0 / 60);
  EXPECT_NEAR(bar->image->FillAmount(), 0.9f, 1e-3f);
  EXPECT_EQ(bar->loadingpercent->text, "90%");
  Time::SetScale(0);
  for (int i = 0; i < 600; ++i) tw.world.Frame(1.0 / 60);
  EXPECT_NEAR(bar->image->FillAmount(), 0.9f, 1e-3f) << "a paused game holds the bar";
  Time::SetScale(1);
  // Fifty frames add 50/600 to 0.9, about 0.983 and not yet done. The ten after them complete the
  // 600 frames that make ten seconds.
  for (int i = 0; i < 50; ++i) tw.world.Frame(1.0 / 60);
  EXPECT_NE(bar->loadingpercent->text, "Done!");
  for (int i = 0; i < 10; ++i) tw.world.Frame(1.0 / 60);
  EXPECT_EQ(bar->loadingpercent->text, "Done!");
  EXPECT_EQ(bar->image->FillAmount(), 1);
  tw.world.Frame(1.0 / 60);
  EXPECT_EQ(bar->loadingpercent->text, "Done!") << "once done it stays done";
}

TEST_F(RadialProgressBarTest, StartsFromTheFillTheSceneGives) {
  struct Case {
    float start;
    double dt;
    const char* text;
  };
  // A tenth of a second adds 0.01, taking 0.985 to 0.995, which already reads as done although the
  // fill is short of 1. Frames of length 0 leave the fill alone and show the rounding: 45.6
  // becomes 46%.
  for (Case c : {Case{0.985f, 0.1, "Done!"}, Case{0.5f, 0, "50%"}, Case{0.995f, 0, "Done!"}, Case{0.456f, 0, "46%"}}) {
    // The same bar serves all the cases, so 50% appearing after a "Done!" shows that the text
    // follows the image's present fill.
    bar->image->SetFillAmount(c.start);
    tw.world.Frame(c.dt);
    EXPECT_EQ(bar->loadingpercent->text, c.text) << c.start;
  }
}

TEST(SwitchWeaponTest, ATapShowsTheOtherWeapon) {
  struct Case {
    bool parentActive, first, second;  // before the tap
    bool firstAfter, secondAfter;
  };
  // The outcome hangs on the first weapon alone: rows one and four differ in the second weapon yet
  // end alike, and so do rows two and three.
  const Case cases[] = {
      {true, true, false, false, true},
      {true, false, true, true, false},
      {true, false, false, true, false},  // both hidden: the first shows
      {true, true, true, false, true},    // both shown: the first goes
      {false, true, true, true, false},   // an inactive parent means the first is not shown
  };
  for (const Case& c : cases) {
    test::TestWorld tw;
    GameObject& rack = CreateObject("Rack");
    SwitchWeapon& swap = CreateObject("Swap").AddComponent<SwitchWeapon>();
    swap.weapon1 = &CreateObject("M4");
    swap.weapon2 = &CreateObject("AK47");
    // The second weapon stays outside the rack, so an inactive rack hides the first weapon while
    // its own flag remains true.
    swap.weapon1->GetTransform().SetParent(&rack.GetTransform());
    swap.weapon1->SetActive(c.first);
    swap.weapon2->SetActive(c.second);
    rack.SetActive(c.parentActive);
    swap.OnTapRelease();
    // The weapon's own flag is compared, since under an inactive rack the first weapon stays out
    // of sight even after being switched on.
    EXPECT_EQ(swap.weapon1->ActiveSelf(), c.firstAfter) << &c - cases;
    EXPECT_EQ(swap.weapon2->ActiveSelf(), c.secondAfter) << &c - cases;
  }
}

}  // namespace
}  // namespace rw
