/*
 * Lets the player pick one of a mode's ten levels and then loads the game scene after a delay.
 * OnStart reads how many levels are open, and OnFrame applies that number to the buttons every
 * frame. A press shows the loading object, schedules NextScene and records the chosen level.
 */
#include "screens/SingleModeLevelGrid.h"

#include "platform/Format.h"
#include "platform/Log.h"
#include "platform/Scenes.h"
#include "progress/GlobalScripts.h"
#include "progress/ProgressRules.h"
#include "progress/SettingsStore.h"
#include "screens/ClickSound.h"
#include "screens/LevelEntries.h"

namespace rw {

std::string SingleModeLevelGrid::OpenCountKey() const { return ProgressRules::OpenCountKey(mode_); }

void SingleModeLevelGrid::OnStart() {
  Log::Write(Format::Int(SettingsStore::ReadInt(OpenCountKey())));
  levelOpen = SettingsStore::ClampStoredInt(OpenCountKey(), 1, 10);
}

void SingleModeLevelGrid::OnFrame() { LevelEntries::UnlockFirst(levelsContent, levelOpen); }

void SingleModeLevelGrid::OnBtnBack() {
  PlayClick(*this, buttonSound);
  Scenes::Load(Scenes::ActiveIndex() - mode_);
}

void SingleModeLevelGrid::PressLevel(int levelInMode) {
  PlayClick(*this, buttonSound);
  OnLoading();
  // In mode 3, OnBtnLevel5 gives (3 - 1) * 10 + 4 = 24.
  GlobalScripts::CurrLevelIndex = (mode_ - 1) * 10 + levelInMode;
}

void SingleModeLevelGrid::OnLoading() {
  backBtn->SetActive(false);
  back->SetActive(false);
  loading->SetActive(true);
  CallLater("NextScene", 10);
}

void SingleModeLevelGrid::NextScene() { Scenes::Load("GamePlay"); }

}  // namespace rw
