// The end dialogs: credits, the once-only latch, the failure counter and the pause panel.
#include <cstdint>
#include <limits>

#include "mission/MissionFixture.h"
#include "platform/Audio.h"
#include "progress/SettingsStore.h"

namespace rw {
namespace {

using test::MissionTest;

// Checks how a mission ends and pauses: the credit sum by itself, then the dialogs and the game
// manager inside a loaded mission scene. The tests set saved keys and static values first, call a
// dialog or button directly, then read back panels, sounds, log lines, saved keys and the time
// scale. The dialogs and the manager work on the same panels and the same clock, so the manager's
// fixture builds on the dialogs' one and first takes the mission past its briefing.
TEST(MissionCreditsTest, TruncatedProductNeverNegativeNeverWrapped) {
  struct Case {
    float seconds, health;
    std::int32_t credits;
  };
  // NaN compares false with every number, so a range check alone can let it through to the integer
  // conversion.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The credits are seconds times health over 5, cut to a whole number: 42.5 x 80 / 5 = 680, and
  // 0.9 x 1 / 5 = 0.18 gives 0. The last row's product is far beyond 32 bits and must stop at the
  // largest value.
  for (const Case& c : {Case{42.5f, 80, 680}, Case{0.9f, 1, 0}, Case{81.848259f, 80, 1309}, Case{90, 0, 0},
                        // A win a frame after time ran out, or with health below 0, costs nothing.
                        Case{-0.016f, 300, 0}, Case{12, -20, 0}, Case{nan, 100, 0},
                        Case{1e9f, 1e9f, std::numeric_limits<std::int32_t>::max()}})
    EXPECT_EQ(GameDialogs::MissionCredits(c.seconds, c.health), c.credits) << c.seconds << " x " << c.health;
}

class GameDialogsTest : public MissionTest {
 protected:
  // The scene is loaded and run for one frame before the static instance is read. A null instance
  // is a fatal failure, so the test body does not run.
  void SetUp() override {
    Load("Mission.json");
    Frames(1);
    dialogs = GameDialogs::instance.Get();
    ASSERT_NE(dialogs, nullptr);
  }
  // Borrowed from the loaded scene, not owned by the fixture.
  GameDialogs* dialogs = nullptr;
};

TEST_F(GameDialogsTest, SuccessPaysOpensTheNextLevelAndFreezesOnce) {
  // With Mode2 set, the success raises Tank2 from 4 to 5 and logs the key and its old value run
  // together, as Tank24.
  SettingsStore::WriteInt("Mode2", 1);
  SettingsStore::WriteInt("Tank2", 4);
  SettingsStore::WriteInt("LevelScore", 1000);
  GlobalScripts::CurrLevelIndex = 3;
  GlobalScripts::remaingHealth = 80;
  const int completePlays = dialogs->lvlComplete->Plays();
  // The credits come from the number and the log line from the label: 42.5 x 80 / 5 = 680, where
  // the label's 42 seconds would give 672.
  TimeController::instance->remainingTime = 42.5f;
  TimeController::instance->timecounterText->text = "00:42";

  dialogs->Dia_Success();
  EXPECT_EQ(SettingsStore::ReadInt("LevelScore"), 1680);
  EXPECT_EQ(SettingsStore::ReadInt("TotalScore"), 1680);
  EXPECT_EQ(dialogs->LevelScore->text, "680");
  EXPECT_EQ(dialogs->TotalScore->text, "1680");
  EXPECT_EQ(SettingsStore::ReadInt("Tank2"), 5);
  EXPECT_TRUE(dialogs->successPanel->ActiveSelf());
  EXPECT_FALSE(dialogs->PauseBtn->ActiveSelf());
  EXPECT_TRUE(GameDialogs::isGameOver);
  EXPECT_EQ(Time::Scale(), 0);
  EXPECT_EQ(dialogs->lvlComplete->Plays(), completePlays + 1);
  const std::vector<std::string> lines = {"remaing time 00:42", "misionsucess", "Tank24", "CurrLevelIndex3", "levelopen 0"};
  auto all = tw.Lines();
  // The five lines must follow each other without a gap, but may stand anywhere in the log.
  EXPECT_TRUE(std::search(all.begin(), all.end(), lines.begin(), lines.end()) != all.end());

  // A second success logs again but pays, unlocks and plays nothing more.
  SettingsStore::WriteInt("Tank2", 4);
  dialogs->Dia_Success();
  EXPECT_EQ(SettingsStore::ReadInt("LevelScore"), 1680);
  // Tank2 was put back to 4 before the second call, so another unlock would show as 5.
  EXPECT_EQ(SettingsStore::ReadInt("Tank2"), 4);
  EXPECT_EQ(dialogs->lvlComplete->Plays(), completePlays + 1);
  EXPECT_EQ(Count("misionsucess"), 2);
}

TEST_F(GameDialogsTest, SuccessAfterTheFailureShowsNothingAndPaysNothing) {
  SettingsStore::WriteInt("Mode1", 1);
  SettingsStore::WriteInt("Tank1", 1);
  // With 30 seconds left this health would earn 30 x 100 / 5 = 600, so the zero score below shows
  // that the failure came first and blocked the payment.
  GlobalScripts::remaingHealth = 100;
  TimeController::instance->remainingTime = 30;
  dialogs->Dia_Failed();
  dialogs->Dia_Success();
  EXPECT_TRUE(dialogs->failedPanel->ActiveSelf());
  EXPECT_FALSE(dialogs->successPanel->ActiveSelf());
  EXPECT_EQ(SettingsStore::ReadInt("LevelScore"), 0);
  EXPECT_EQ(SettingsStore::ReadInt("Tank1"), 1);
}

TEST_F(GameDialogsTest, FailedTwiceShowsOnceButStopsTheCameraBothTimes) {
  // Starting from 3 shows that the failure adds one to the stored count rather than writing a
  // fixed value.
  SettingsStore::WriteInt("onfail", 3);
  auto* camAudio = Named("MainCamera").GetComponent<AudioSource>();
  // The source must be playing first, or finding it stopped later would prove nothing.
  ASSERT_TRUE(camAudio->IsPlaying());
  const int failPlays = dialogs->lvlFail->Plays();
  dialogs->Dia_Failed();
  EXPECT_FALSE(camAudio->IsPlaying());
  EXPECT_TRUE(dialogs->failedPanel->ActiveSelf());
  EXPECT_FALSE(dialogs->GameControls->ActiveSelf());
  EXPECT_FALSE(dialogs->PauseBtn->ActiveSelf());
  EXPECT_EQ(Time::Scale(), 0);
  EXPECT_EQ(SettingsStore::ReadInt("onfail"), 4);

  // The music is restarted and the panel hidden by hand, so the second call's effects can be told
  // from the first's: it stops the music but leaves the panel hidden.
  camAudio->Play();
  dialogs->failedPanel->SetActive(false);
  dialogs->Dia_Failed();
  EXPECT_FALSE(camAudio->IsPlaying());
  EXPECT_FALSE(dialogs->failedPanel->ActiveSelf());
  EXPECT_EQ(dialogs->lvlFail->Plays(), failPlays + 1);
  EXPECT_EQ(SettingsStore::ReadInt("onfail"), 4);
}

TEST_F(GameDialogsTest, ResumeHidesThePausePanelOnlyWhenGameControlsIsAssigned) {
  GameManager1::instance->OnTapPause();
  EXPECT_TRUE(dialogs->pausedPanel->ActiveSelf());
  EXPECT_EQ(Time::Scale(), 0);
  GameManager1::instance->OnTapResume();
  EXPECT_FALSE(dialogs->pausedPanel->ActiveSelf());
  EXPECT_TRUE(dialogs->PauseBtn->ActiveSelf());
  EXPECT_TRUE(GunHandling::drawGui);

  // Without GameControls a resume still brings back the pause button and the time scale, but the
  // pause panel stays up.
  dialogs->GameControls.Reset();
  GameManager1::instance->OnTapPause();
  GameManager1::instance->OnTapResume();
  EXPECT_TRUE(dialogs->pausedPanel->ActiveSelf());
  EXPECT_TRUE(dialogs->PauseBtn->ActiveSelf());
  EXPECT_EQ(Time::Scale(), 1);
}

TEST_F(GameDialogsTest, TimesUpShowsTheFailurePanelWithoutCountingAFailure) {
  // Starts at 1, so the 0 read below was written by the dialog and is not just the default.
  SettingsStore::WriteInt("InventoryStoredToLoad", 1);
  dialogs->Dia_TimesUp();
  EXPECT_TRUE(dialogs->failedPanel->ActiveSelf());
  EXPECT_EQ(Time::Scale(), 0);
  EXPECT_EQ(SettingsStore::ReadInt("InventoryStoredToLoad"), 0);
  EXPECT_EQ(SettingsStore::ReadInt("onfail"), 0);
  EXPECT_FALSE(FieldOf<bool>(*dialogs, "diaCalled"));
}

TEST_F(GameDialogsTest, ButtonsClickBeforeTheyActAndAMissingSourceStopsThem) {
  GlobalScripts::CurrLevelIndex = 4;
  const int clicks = dialogs->buttonSound->Plays();
  dialogs->Btn_Next();
  EXPECT_EQ(GlobalScripts::CurrLevelIndex, 5);
  EXPECT_EQ(dialogs->buttonSound->Plays(), clicks + 1);
  // Without the audio source the click cannot play and the operation ends before it acts.
  Destroy(*dialogs->GetComponent<AudioSource>());
  // The frame lets the destruction take effect before the button is pressed.
  Frames(1);
  // A frozen clock makes it visible if the restart gets any further than its click.
  Time::SetScale(0);
  tw.world.Guard(*dialogs, "Btn_Restart", [&] { dialogs->Btn_Restart(); });
  EXPECT_EQ(SettingsStore::ReadInt("InventoryStoredToLoad"), 0);
  EXPECT_EQ(Time::Scale(), 0);
}

class GameManager1Test : public GameDialogsTest {
 protected:
  void SetUp() override {
    GameDialogsTest::SetUp();
    // The briefing freezes the clock about half a second in, so 0.6 s gets past that point and
    // StartGame then sets the scale back to 1.
    RunFor(0.6);
    GameManager1::instance->StartGame();
  }
  // Runs the cadence once and lets its 5 s hook run; returns which hook it chose.
  std::string Cadence() {
    GameManager1& gm = *GameManager1::instance;
    gm.ShowAltAddsAfter();
    // Asked before time runs on, since a hook that has run is no longer pending.
    std::string hook = gm.IsCallPending("OnSuccessRate") ? "rate" : gm.IsCallPending("ShowAltAdds") ? "ads" : "none";
    RunFor(5.1);
    return hook;
  }
};

TEST_F(GameManager1Test, CadenceTurnsToTheRatePromptUntilRated) {
  std::vector<std::string> hooks;
  for (int i = 0; i < 5; ++i) hooks.push_back(Cadence());
  EXPECT_EQ(hooks, (std::vector<std::string>{"ads", "ads", "rate", "rate", "rate"}));
  // Only the advertisement rounds count: two raise it to 2, and the three rate prompts leave it
  // there.
  EXPECT_EQ(GameManager1::instance->addcall, 2);
  EXPECT_EQ(Count("rateShow"), 3);
  EXPECT_FALSE(dialogs->mobileControls->ActiveSelf());
  EXPECT_FALSE(dialogs->PauseBtn->ActiveSelf());
}

TEST_F(GameManager1Test, CadenceStaysOnAdvertisementsOnceRatedOrDeclinedTwice) {
  for (auto [key, value] : {std::pair{"Rated", 1}, std::pair{"RateSeen", 2}}) {
    // Both keys and the counter are cleared on each pass, so the second key is tried without the
    // first one's effect.
    SettingsStore::WriteInt("Rated", 0);
    SettingsStore::WriteInt("RateSeen", 0);
    SettingsStore::WriteInt(key, value);
    GameManager1::instance->addcall = 0;
    std::vector<std::string> hooks;
    // Six rounds go well past the two after which an unrated player gets the prompt.
    for (int i = 0; i < 6; ++i) hooks.push_back(Cadence());
    EXPECT_EQ(hooks, std::vector<std::string>(6, "ads")) << key;
    EXPECT_EQ(GameManager1::instance->addcall, 6) << key;
  }
  EXPECT_EQ(Count("rateShow"), 0);
}

TEST_F(GameManager1Test, RatingLaterAndQuitKeepTheirKeys) {
  GameManager1& gm = *GameManager1::instance;
  gm.OnLater();
  gm.OnLater();
  // Each refusal adds one; at 2 the cadence no longer asks, as the test above shows.
  EXPECT_EQ(SettingsStore::ReadInt("RateSeen"), 2);
  gm.OnRated();
  EXPECT_TRUE(GameDialogs::rateUsFlag);
  EXPECT_EQ(SettingsStore::ReadInt("Rated"), 1);
  dialogs->Dia_CommercialBreak();
  EXPECT_FALSE(GameDialogs::rateUsFlag);
  EXPECT_TRUE(dialogs->commercialpanel->ActiveSelf());

  // Closing the advertisement must still restore the pause button and the clock when there are no
  // mobile controls to show.
  dialogs->mobileControls.Reset();
  Time::SetScale(0);
  gm.closeCAdds();
  EXPECT_TRUE(dialogs->PauseBtn->ActiveSelf());
  EXPECT_EQ(Time::Scale(), 1);

  tw.world.RunQuit();
  EXPECT_EQ(SettingsStore::ReadInt("InventoryStoredToLoad"), 1);
}

TEST_F(GameDialogsTest, BriefingFreezesUntilPlayAndAnUnassignedPlayButtonStopsThere) {
  EXPECT_EQ(Time::Scale(), 1);
  // The two waits straddle the half second: nothing yet at 0.45 s, frozen by 0.55 s.
  RunFor(0.45);
  EXPECT_EQ(Count("StartGame"), 0);
  RunFor(0.1);
  EXPECT_EQ(Time::Scale(), 0);
  EXPECT_TRUE(GameManager1::instance->PlayButton->ActiveSelf());
  EXPECT_FALSE(dialogs->RccCanvas->ActiveSelf());
  GameManager1::instance->StartGame();
  EXPECT_EQ(Time::Scale(), 1);
  EXPECT_TRUE(GameManager1::instance->GamePlayed);
  EXPECT_TRUE(dialogs->RccCanvas->ActiveSelf());
  EXPECT_FALSE(GameManager1::instance->PlayButton->ActiveSelf());

  // The HUD is hidden before the missing play button ends the operation; the log line after
  // it is not written and the time scale is not touched.
  GameManager1::instance->PlayButton.Reset();
  // Guard keeps the failure on the missing button from ending the test, so what was done before it
  // can be checked.
  tw.world.Guard(*GameManager1::instance, "StratGameAfterIntro", [&] { GameManager1::instance->StratGameAfterIntro(); });
  EXPECT_FALSE(dialogs->RccCanvas->ActiveSelf());
  EXPECT_EQ(Count("dgdghdfsuigy"), 2);
  // A briefing that ran to its end would have set this to 0, as the first one did.
  EXPECT_EQ(Time::Scale(), 1);
}

}  // namespace
}  // namespace rw
