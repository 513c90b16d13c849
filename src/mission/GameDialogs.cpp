/*
 * Switches a mission's HUD and panels, and settles its result. Success and failure share one flag,
 * so whichever comes first shows its panel, stops game time and blocks the other. Success also
 * pays credits into the stored scores and unlocks progress, while failure is only counted.
 * GameManager1 calls most of these methods and, for several of them, sets the time scale or loads
 * the scene around the call.
 */
#include "mission/GameDialogs.h"

#include "mission/GameManager1.h"
#include "mission/MissionShared.h"
#include "mission/TimeController.h"
#include "platform/Format.h"
#include "platform/Log.h"
#include "platform/Numeric.h"
#include "platform/Scenes.h"
#include "platform/Shooting.h"
#include "platform/Time.h"
#include "progress/GlobalScripts.h"
#include "progress/ProgressRules.h"
#include "progress/SettingsStore.h"

namespace rw {

void GameDialogs::OnCreate() { instance = this; }

// The game-over and rating flags are static too and outlive a scene load, so each scene has to
// clear them again.
void GameDialogs::OnStart() {
  isGameOver = false;
  levelStart = false;
  diaCalled = false;
  rateUsFlag = false;
  // The flag is static: a map restarted from the options menu would otherwise open its briefing
  // with the last scene's crosshair and play HUD still up.
  GunHandling::drawGui = false;
}

void GameDialogs::ClearUI() {
  GunHandling::drawGui = false;
  Show(PauseBtn, false);
  if (GameControls) Show(GameControls, false);
}

void GameDialogs::ShowUI() {
  GunHandling::drawGui = true;
  if (PauseBtn) Show(PauseBtn, true);
}

// For example, 10.5 s left with 33 health gives 346.5 / 5 = 69.3, paid as 69. The test below is
// written as a negation so that a NaN product also earns 0.
std::int32_t GameDialogs::MissionCredits(float secondsLeft, float health) {
  float product = secondsLeft * health / 5.0f;
  // A mission won a frame after time ran out has a little below 0 s left; it earns nothing
  // rather than costing credits.
  if (!(product > 0)) return 0;
  return num::TruncToInt(product);
}

// Needs a live TimeController with its text assigned, even when another dialog has already shown,
// because the time is read and logged before the flag is checked.
void GameDialogs::Dia_Success() {
  TimeController& timer = *TimeController::instance;
  std::int32_t earned = MissionCredits(timer.remainingTime, GlobalScripts::remaingHealth);
  Log::Write("remaing time " + timer.timecounterText->text);
  // Credits are paid only by the dialog that shows: a success after another dialog (a lost
  // race with the failure, or a second success) pays nothing more.
  if (!diaCalled) {
    score = earned;
    // The store keeps the running sum over missions, while the LevelScore text shows only this
    // mission's credits. With 200 stored and 69 earned, the texts read 69 and 269.
    std::int32_t total = num::Add(SettingsStore::ReadInt("LevelScore"), score);
    SettingsStore::WriteInt("LevelScore", total);
    LevelScore->text = Format::Int(score);
    SettingsStore::WriteInt("TotalScore", SettingsStore::ReadInt("LevelScore"));
    TotalScore->text = Format::Int(SettingsStore::ReadInt("TotalScore"));
    SettingsStore::WriteInt("InventoryStoredToLoad", 0);
  }
  Log::Write("misionsucess");
  Log::Write("Tank2" + Format::Int(SettingsStore::ReadInt("Tank2")));
  Log::Write("CurrLevelIndex" + Format::Int(GlobalScripts::CurrLevelIndex));
  if (diaCalled) return;
  // Set only after the payment above, which tests the same flag; setting it earlier would leave
  // the win unpaid.
  diaCalled = true;
  isGameOver = true;
  ClearUI();
  PlayOnOwnSource(*this, lvlComplete);
  Show(successPanel, true);
  ProgressRules::UnlockAfterWin(GlobalScripts::CurrLevelIndex);
  Log::Write("levelopen " + Format::Int(SettingsStore::ReadInt("LevelOpen")));
  Show(PauseBtn, false);
  Time::SetScale(0);
}

// The camera's sound stops even if another dialog is already up; the flag guards only what
// follows, so a failure is counted at most once per scene.
void GameDialogs::Dia_Failed() {
  if (AudioSource* camAudio = MainCameraAudio()) camAudio->Stop();
  if (diaCalled) return;
  diaCalled = true;
  isGameOver = true;
  PlayOnOwnSource(*this, lvlFail);
  if (GameControls) Show(GameControls, false);
  ClearUI();
  Show(failedPanel, true);
  ProgressRules::CountFailure();
  Show(PauseBtn, false);
  Time::SetScale(0);
}

void GameDialogs::Dia_Paused() {
  PlayOnOwnSource(*this, buttonSound);
  Time::SetScale(0);
  if (GameControls) Show(GameControls, false);
  ClearUI();
  Show(pausedPanel, true);
}

// Leaves the time scale alone: GameManager1::OnTapResume sets it back to 1 before calling this.
// Btn_Resume restores it by itself.
void GameDialogs::Dia_Resume() {
  PlayOnOwnSource(*this, buttonSound);
  ShowUI();
  Show(PauseBtn, true);
  if (GameControls) Show(pausedPanel, false);
}

void GameDialogs::Dia_TimesUp() {
  SettingsStore::WriteInt("InventoryStoredToLoad", 0);
  StopAllRoutines();
  Time::SetScale(0);
  if (GameControls) Show(GameControls, false);
  Show(PauseBtn, false);
  ClearUI();
  Show(failedPanel, true);
}

void GameDialogs::Dia_CommercialBreak() {
  ClearUI();
  Show(commercialpanel, true);
  rateUsFlag = false;
}

void GameDialogs::Btn_Main() { PlayOnOwnSource(*this, buttonSound); }

// Does not reload anything; GameManager1::OnTapRestart starts the scene load after this returns.
void GameDialogs::Btn_Restart() {
  SettingsStore::WriteInt("InventoryStoredToLoad", 0);
  PlayOnOwnSource(*this, buttonSound);
  Time::SetScale(1);
}

void GameDialogs::Btn_Next() {
  Log::Write("Next Press");
  PlayOnOwnSource(*this, buttonSound);
  // Level indices run from 0 to 8 and wrap: 7 goes to 8, and 8 goes back to 0. The index is
  // static, so the reloaded scene reads the new level from it.
  std::int32_t next = num::Add(GlobalScripts::CurrLevelIndex, 1);
  GlobalScripts::CurrLevelIndex = next > 8 ? 0 : next;
  Scenes::Load(Scenes::ActiveIndex());
}

void GameDialogs::Btn_Resume() {
  Log::Write("btn_resue");
  PlayOnOwnSource(*this, buttonSound);
  Show(PauseBtn, true);
  Time::SetScale(1);
  if (AudioSource* camAudio = MainCameraAudio()) camAudio->Play();
}

void GameDialogs::resetLevel() {
  Log::Write("Restet");
  Scenes::Load("GamePlay");
  GameManager1::instance->StartGame();
}

}  // namespace rw
