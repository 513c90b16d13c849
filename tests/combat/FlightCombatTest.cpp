// The flight scene's game side: kills scored only for the player, game over to the failure
// dialog, the kill counter, weapon icons, reload texts, pause through the mission controller.
#include "combat/EnemyDead.h"
#include "combat/FlightFixture.h"
#include "combat/PlayerManager.h"
#include "platform/Audio.h"
#include "platform/UI.h"

namespace rw {
namespace {

using test::FlightTest;

TEST_F(FlightTest, OnlyThePlayersKillsScoreAndCountForTheObjective) {
  Play();
  // Stops the AI pilots from dealing damage of their own, which would upset the exact hit points
  // and counts checked below.
  Freeze();
  ASSERT_EQ(ObjectiveHandler::instance->Enemies, 3);
  GameManager& game = *FindObjectOfType<GameManager>();

  // Another AI plane, then a crash (no killer): the aircraft goes, nothing is scored.
  On<AircraftHealth>("Bandit2").ApplyDamage(1000, &Named("Bandit1"));
  // A null attacker stands for a loss that nobody caused.
  On<AircraftHealth>("Bandit3").ApplyDamage(1000, nullptr);
  Frames(1);
  EXPECT_FALSE(Exists("Bandit2"));
  EXPECT_FALSE(Exists("Bandit3"));
  EXPECT_EQ(game.Score, 0);
  EXPECT_EQ(game.Killed, 0);
  EXPECT_EQ(ObjectiveHandler::instance->Enemies, 3);

  // The player's: scored with the plane's own ScoreAdd and reported to the objective.
  On<EnemyDead>("Bandit1").ScoreAdd = 300;
  AircraftHealth& bandit = On<AircraftHealth>("Bandit1");
  // Bandits have 60 hit points, so 59 leaves 1.
  bandit.ApplyDamage(59, &Player());
  EXPECT_TRUE(Exists("Bandit1"));  // 1 hit point left is still flying
  EXPECT_EQ(game.Killed, 0);
  bandit.ApplyDamage(1, &Player());
  // Sent before a frame passes, while the lost aircraft's component can still be reached.
  bandit.ApplyDamage(1, &Player());  // already lost: counted once
  // Exactly one ScoreAdd of 300; a second count would give 600 and bring Enemies down to 1.
  EXPECT_EQ(game.Score, 300);
  EXPECT_EQ(game.Killed, 1);
  EXPECT_EQ(ObjectiveHandler::instance->Enemies, 2);
  Frames(1);
  EXPECT_FALSE(Exists("Bandit1"));
  EXPECT_TRUE(Exists("Explosion"));
}

// Of 60 hit points, smoke needs fewer than 36 and fire fewer than 18. The first hit leaves 30,
// which is smoke alone, and the second leaves 15, which adds fire. Zero and negative damage must
// then leave the 15 as it is.
TEST_F(FlightTest, DamageShowsAsSmokeThenFire) {
  Play();
  Freeze();
  AircraftHealth& h = On<AircraftHealth>("Bandit1");  // 60 hit points; smoke below 60%, fire below 30%
  GameObject& smoke = *h.smoke;
  GameObject& fire = *h.fire;
  EXPECT_FALSE(smoke.ActiveSelf());
  h.ApplyDamage(30, &Player());
  EXPECT_TRUE(smoke.ActiveSelf());
  EXPECT_FALSE(fire.ActiveSelf());
  h.ApplyDamage(15, &Player());
  EXPECT_TRUE(fire.ActiveSelf());
  h.ApplyDamage(0, &Player());
  h.ApplyDamage(-50, &Player());  // no healing through negative damage
  EXPECT_EQ(h.hitPoints, 15);
}

// Without a GameManager the kill handler stops before it reports to the objective, so Enemies
// stays at 3, yet the aircraft's removal does not depend on that handler.
TEST_F(FlightTest, AMissingGameManagerEndsTheHandlerButTheAircraftIsStillLost) {
  Play();
  Freeze();
  Destroy(*FindObjectOfType<GameManager>());
  Frames(1);
  On<AircraftHealth>("Bandit1").ApplyDamage(1000, &Player());
  Frames(1);
  EXPECT_FALSE(Exists("Bandit1"));
  EXPECT_EQ(ObjectiveHandler::instance->Enemies, 3);
}

// Game-over mode begins with the fatal hit itself, while the dialog waits: 1.9 s is 114 frames and
// still too early, and 12 more frames pass the two-second mark at 120.
TEST_F(FlightTest, LosingThePlayerShowsTheFailureOnceTwoSecondsLater) {
  Play();
  Freeze();
  GameDialogs& dialogs = *GameDialogs::instance;
  // A baseline, so that only plays caused by this loss are counted.
  const int fails = dialogs.lvlFail->Plays();
  On<AircraftHealth>("PlayerPlane").ApplyDamage(100, &Named("Bandit1"));
  EXPECT_EQ(Ui().Mode, 1);
  RunFor(1.9);
  EXPECT_FALSE(dialogs.failedPanel->ActiveSelf());
  RunFor(0.2);
  EXPECT_TRUE(dialogs.failedPanel->ActiveSelf());
  EXPECT_EQ(Time::Scale(), 0);
  // RunFor counts frames, not game time, so the display keeps being updated even with the time
  // scale at 0.
  RunFor(5);  // frozen: passes go on in game-over mode, the dialog stays single
  EXPECT_EQ(dialogs.lvlFail->Plays(), fails + 1);
  EXPECT_EQ(Ui().Mode, 1);
}

TEST_F(FlightTest, KillCounterShowsKillsOutOfTheTotalAndStopsAboveIt) {
  Play();
  Freeze();
  GameManager& game = *FindObjectOfType<GameManager>();
  GameUI& ui = Ui();
  Frames(1);
  EXPECT_EQ(ui.killedtext->text, "0/3");
  // Each AddScore call counts as one kill, whatever the points.
  for (int k = 1; k <= 3; ++k) game.AddScore(250);
  Frames(1);
  EXPECT_EQ(ui.killedtext->text, "3/3");
  // A fourth kill exceeds the total of 3: Killed still rises to 4, but the text keeps its last
  // valid value.
  game.AddScore(250);
  Frames(1);
  EXPECT_EQ(ui.killedtext->text, "3/3");
  EXPECT_EQ(game.Killed, 4);
  EXPECT_EQ(ui.healthtext->text, "100");
  On<AircraftHealth>("PlayerPlane").ApplyDamage(37, nullptr);
  Frames(1);
  EXPECT_EQ(ui.healthtext->text, "63");
  // Game over: the playing display is no longer updated.
  game.GameOver();
  // Hit points drop from 63 to 53 here, so an unchanged "63" shows that the text was not
  // refreshed.
  On<AircraftHealth>("PlayerPlane").ApplyDamage(10, nullptr);
  Frames(1);
  EXPECT_EQ(ui.healthtext->text, "63");
}

// The icons advance one step at a time, and only when the weapon now selected is the one that
// follows the icon shown; any other selection leaves them where they are.
TEST_F(FlightTest, WeaponIconsFollowTheOrderAndWaitWhenItIsBroken) {
  Play();
  Freeze();
  GameUI& ui = Ui();
  WeaponControl& weapons = On<WeaponControl>("PlayerPlane");
  // One digit per icon in list order, so "0100" means that only icon 1 is visible.
  auto shown = [&] {
    std::string s;
    for (auto& icon : ui.weaponicons) s += icon->ActiveSelf() ? '1' : '0';
    return s;
  };
  const int clicks = ui.buttonsound->Plays();
  Frames(1);
  EXPECT_EQ(shown(), "1000");
  weapons.SwitchWeapon();  // 0 -> 1
  Frames(1);
  EXPECT_EQ(shown(), "0100");
  EXPECT_EQ(ui.buttonsound->Plays(), clicks + 1);
  weapons.Select(3);  // out of order: the step waits for weapon 2
  Frames(2);
  EXPECT_EQ(shown(), "0100");
  // Going back to weapon 0 does not resynchronise the display either; icon 1 still waits for
  // weapon 2.
  weapons.Select(0);
  Frames(1);
  EXPECT_EQ(shown(), "0100");
  weapons.Select(2);
  Frames(1);
  EXPECT_EQ(shown(), "0010");
  weapons.SwitchWeapon();  // 3
  Frames(1);
  weapons.SwitchWeapon();  // 0: icon 3 hidden, icon 0 shown
  Frames(1);
  EXPECT_EQ(weapons.currentWeapon, 0);
  EXPECT_EQ(shown(), "1000");
  // Four accepted steps, 0 to 1, 1 to 2, 2 to 3 and 3 to 0, give one click each; the ignored
  // selections of 3 and 0 give none.
  EXPECT_EQ(ui.buttonsound->Plays(), clicks + 4);
}

// reloadProgress runs down from 1 to 0 and the text shows the part already done, so 0.58 reads as
// 42%. At 0.03 the text is still written as 97%, but it is hidden.
TEST_F(FlightTest, ReloadTextCountsUpFromZeroAndHidesFrom97Percent) {
  Play();
  Freeze();
  GameUI& ui = Ui();
  WeaponControl& weapons = On<WeaponControl>("PlayerPlane");
  weapons.Select(1);  // the cannon: finite ammunition
  Launcher& cannon = *weapons.Current();
  Frames(1);
  EXPECT_TRUE(ui.ammotext->Enabled());
  EXPECT_EQ(ui.ammotext->text, "40");
  struct Case {
    float progress;
    bool shown;
    const char* text;
  };
  for (const Case& c : {Case{1, true, "Reloading 0%"}, Case{0.58f, true, "Reloading 42%"}, Case{0.04f, true, "Reloading 96%"},
                        Case{0.03f, false, "Reloading 97%"}}) {
    cannon.ammo = 0;
    cannon.reloadProgress = c.progress;
    cannon.reloadTime = 1e9f;  // held where the case puts it
    // Called directly instead of running a frame, so the launcher gets no update between setting
    // the values and reading the text.
    ui.OnGui();
    EXPECT_EQ(ui.Reloadingtext->Enabled(), c.shown) << c.progress;
    EXPECT_EQ(ui.Reloadingtext->text, c.text) << c.progress;
  }
  // Infinite ammunition shows neither text.
  weapons.Select(0);
  Launcher& gun = *weapons.Current();
  gun.ammo = 0;
  gun.reloadProgress = 0.5f;
  ui.OnGui();
  EXPECT_FALSE(ui.Reloadingtext->Enabled());
  // Loaded again, so the ammunition text is hidden because the supply is infinite and not because
  // the gun is empty.
  gun.ammo = 10;
  gun.reloadProgress = 0;
  ui.OnGui();
  EXPECT_FALSE(ui.ammotext->Enabled());
}

TEST_F(FlightTest, TheRealReloadStartsAtZeroPercentWhenTheLastRoundGoes) {
  Play();
  Freeze();
  GameUI& ui = Ui();
  WeaponControl& weapons = On<WeaponControl>("PlayerPlane");
  weapons.Select(1);
  Launcher& cannon = *weapons.Current();
  cannon.ammo = 1;
  // The key is never released, so the cannon may fire again as soon as it has reloaded.
  io.Input().FeedKey("Space", true);  // the player's fire key
  Frames(1);
  EXPECT_EQ(cannon.ammo, 0);
  EXPECT_FLOAT_EQ(cannon.reloadProgress, 1);
  EXPECT_EQ(ui.Reloadingtext->text, "Reloading 0%");
  EXPECT_TRUE(ui.Reloadingtext->Enabled());
  RunFor(cannon.reloadTime + 0.1);
  EXPECT_EQ(cannon.reloadProgress, 0);
  // Only more than zero is required, since the held key may already have spent some of the new
  // rounds.
  EXPECT_EQ(cannon.ammo > 0, true);
  // One reload moves a full load of 40 from the reserve of 160, leaving 120.
  EXPECT_EQ(cannon.reserve, 160 - 40);
}

// The pause comes from the mission dialogs: their panel opens and time stops, while the flight
// display stays in its playing mode, 0.
TEST_F(FlightTest, PKeyPausesThroughTheMissionController) {
  Play();
  Freeze();
  io.Input().PressKey("P");
  Frames(1);
  EXPECT_TRUE(GameDialogs::instance->pausedPanel->ActiveSelf());
  EXPECT_EQ(Time::Scale(), 0);
  EXPECT_EQ(Ui().Mode, 0);
}

// Mode 2 is the display's own pause: applied on the next frame, it stops time and clears the
// control's active flag.
TEST_F(FlightTest, PausePanelStopsTimeAndTakesTheControlsAway) {
  Play();
  Freeze();
  GameUI& ui = Ui();
  ui.Mode = 2;
  Frames(1);
  EXPECT_EQ(Time::Scale(), 0);
  EXPECT_FALSE(On<FlightControl>("PlayerPlane").active);
  ui.Mode = 0;
  // The time scale is restored by hand; what is checked after this is that mode 0 hands the
  // controls back.
  Time::SetScale(1);
  Frames(1);
  EXPECT_TRUE(On<FlightControl>("PlayerPlane").active);
}

// Camera 0 is the follow view's own object, and the aircraft's cockpit and nose cameras come after
// it in that order.
TEST_F(FlightTest, PlayerManagerGivesTheFollowViewTheCockpitCameras) {
  Play();
  auto& pm = On<PlayerManager>("PlayerPlane");
  EXPECT_EQ(pm.Indicate.Get(), &On<CockpitHud>("PlayerPlane"));
  EXPECT_EQ(pm.PlayerControl.Get(), &On<FlightControl>("PlayerPlane"));
  FollowView& view = *FindObjectOfType<FollowView>();
  ASSERT_EQ(view.cameras.Count(), 3);
  EXPECT_EQ(view.cameras[0].Get(), &view.Owner());
  EXPECT_EQ(view.cameras[1]->Name(), "CockpitCamera");
  EXPECT_EQ(view.cameras[2]->Name(), "NoseCamera");
  EXPECT_EQ(view.target.Get(), &Player());
  EXPECT_EQ(Camera::Main(), view.Owner().GetComponent<Camera>());
  // Steps from camera 0 to camera 1, so the main camera is now one that belongs to the aircraft.
  io.Input().PressKey("C");
  Frames(1);
  EXPECT_EQ(Camera::Main(), Named("CockpitCamera").GetComponent<Camera>());
  // The cockpit goes with the aircraft; the chase view takes over.
  On<AircraftHealth>("PlayerPlane").ApplyDamage(1000, nullptr);
  Frames(2);
  // The index must return to 0, the one camera in the list that outlives the aircraft.
  EXPECT_EQ(view.current, 0);
  EXPECT_EQ(Camera::Main(), view.Owner().GetComponent<Camera>());
}

}  // namespace
}  // namespace rw
