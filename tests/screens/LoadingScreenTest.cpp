// The loading panel: a real-time countdown that hides every panel but "MainLoading", and a bar
// that fills with game time.
#include <gtest/gtest.h>

#include "platform/Time.h"
#include "screens/ScreenFixture.h"
#include "screens/loadingscreen1.h"

namespace rw {
namespace {

// Steps a loading panel through frames and checks its log lines, its bar's fill and whether its
// object stays active. The constructor sets the time scale and hands over the bar while the object
// is still inactive, because activating it starts the countdown and logs the first line at once.
struct Panel : test::ScreenFixture {
  GameObject* go = nullptr;
  loadingscreen1* panel = nullptr;
  Image* bar = nullptr;

  Panel(const std::string& name, float timeScale) {
    Time::SetScale(timeScale);
    bar = &Object("Bar").AddComponent<Image>();
    go = &Object(name, false);
    panel = &go->AddComponent<loadingscreen1>();
    panel->loadingBar = bar;
    go->SetActive(true);
  }
  // Whole frames of a tenth of a second.
  void Run(double seconds) {
    // The cast truncates, so adding 0.5 rounds to the nearest frame: a product a hair under 39
    // still gives 39 frames.
    for (int i = 0; i < static_cast<int>(seconds * 10 + 0.5); ++i) tw.world.Frame(0.1);
  }
  int Countdowns() const {
    int n = 0;
    for (auto& l : tw.Lines()) n += l.rfind("Countdown: ", 0) == 0 ? 1 : 0;
    return n;
  }
};

TEST(LoadingScreenTest, CountsDownFourRealSecondsThenHidesUnlessMainLoading) {
  struct Case {
    const char* name;
    float timeScale;
    bool staysActive;
    float fillAfter;
  };
  for (Case c : {Case{"Loading", 1, false, 1}, Case{"MainLoading", 1, true, 1}, Case{"Loading", 0, false, 0},
                 Case{"MainLoading", 0, true, 0}}) {
    SCOPED_TRACE(std::string(c.name) + " at time scale " + std::to_string(c.timeScale));
    Panel p(c.name, c.timeScale);
    EXPECT_TRUE(p.panel->coolingDown);
    EXPECT_EQ(p.bar->FillAmount(), 0);
    EXPECT_EQ(p.tw.Lines(), (std::vector<std::string>{"Countdown: 10"})) << "the first step runs on enabling";
    p.Run(3.9);
    EXPECT_TRUE(p.go->ActiveSelf());
    EXPECT_TRUE(p.panel->coolingDown);
    // Lines come half a second apart: 10 at 0 s, 9 at 0.5 s, down to 3 at 3.5 s, which makes
    // eight.
    EXPECT_EQ(p.Countdowns(), 8);
    EXPECT_EQ(p.tw.Lines().back(), "Countdown: 3");
    p.Run(0.2);
    EXPECT_EQ(p.go->ActiveSelf(), c.staysActive);
    EXPECT_FALSE(p.panel->coolingDown);
    EXPECT_FLOAT_EQ(p.bar->FillAmount(), c.fillAfter);
    EXPECT_EQ(p.Countdowns(), 8);
  }
}

TEST(LoadingScreenTest, TheBarIsFullAfterAThirdOfTheWaitTime) {
  Panel p("MainLoading", 1);
  p.Run(3.0);
  // The bar gains 3 / 10 a second: 0.9 after 3 s, then 1.02 held at 1 after 3.4 s.
  EXPECT_NEAR(p.bar->FillAmount(), 0.9f, 1e-4);
  p.Run(0.4);
  EXPECT_EQ(p.bar->FillAmount(), 1);
}

TEST(LoadingScreenTest, EnablingAgainRestartsBarAndCountdown) {
  Panel p("MainLoading", 1);
  p.Run(2.0);
  // Changed on purpose, so that the 10 read below can only come from enabling again.
  p.panel->waitTime = 4;
  p.go->SetActive(false);
  p.Run(1.0);
  EXPECT_EQ(p.Countdowns(), 5) << "deactivating ends the countdown";
  p.go->SetActive(true);
  EXPECT_EQ(p.bar->FillAmount(), 0);
  EXPECT_EQ(p.panel->waitTime, 10);
  EXPECT_EQ(p.tw.Lines().back(), "Countdown: 10");
  p.Run(4.1);
  // Five lines from the first run (10 to 6) plus a full eight from the restart.
  EXPECT_EQ(p.Countdowns(), 13);
  EXPECT_FALSE(p.panel->coolingDown);
}

}  // namespace
}  // namespace rw
