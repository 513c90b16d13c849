/*
 * Offers missions, opened up to "LevelOpen", and a free battle with fixed settings. OnCreate
 * settles the open count that OnFrame applies. Choices travel to later scenes through the store
 * keys "Mode" and "Enviroment" and through CurrLevelIndex, so they are written before a load is
 * asked for.
 */
#include "screens/MissionSelection.h"

#include "platform/Format.h"
#include "platform/Log.h"
#include "platform/Scenes.h"
#include "progress/GlobalScripts.h"
#include "progress/SettingsStore.h"
#include "screens/ClickSound.h"
#include "screens/LevelEntries.h"

namespace rw {

void MissionSelection::OnCreate() {
  Log::Write("Levlssss" + Format::Int(SettingsStore::ReadInt("LevelOpen")));
  // A stored 0 becomes 1 and a stored 7 becomes 3, so levelsContent needs three entries to cover
  // each outcome.
  levelOpen = SettingsStore::ClampStoredInt("LevelOpen", 1, 3);
  Log::Write(Format::Int(levelOpen));
}

// Clears a 2 left by an earlier free battle; FreeBattle sets it again when chosen.
void MissionSelection::OnStart() { SettingsStore::WriteInt("Mode", 0); }

void MissionSelection::OnFrame() {
  // Changes the button alone: unlike LevelEntries::Unlock, it needs no lock icon as first child.
  for (int i = 0; i < levelOpen; ++i) LevelEntries::MakeInteractable(levelsContent[i]);
}

void MissionSelection::OnBtnBack() {
  PlayClick(*this, buttonSound);
  Scenes::Load(Scenes::ActiveIndex() - 1);
}

void MissionSelection::ChangeScene(std::string sceneName) {
  PlayClick(*this, buttonSound);
  // Static, so the name is still readable after this screen has gone.
  levelLoaded = sceneName;
  Scenes::Load(sceneName);
}

void MissionSelection::SelectWeather(int sneneNumber) {
  SettingsStore::WriteInt("Enviroment", sneneNumber);
  Log::Write(Format::Int(SettingsStore::ReadInt("Enviroment")));
}

void MissionSelection::Missions() {
  scroll->SetActive(true);
  missions->SetActive(false);
  freebattle->SetActive(false);
}

void MissionSelection::FreeBattle() {
  PlayClick(*this, buttonSound);
  SettingsStore::WriteInt("Mode", 2);
  // The mission grids use indices 0 to 9, so 10 lies just past them.
  GlobalScripts::CurrLevelIndex = 10;
  SettingsStore::WriteInt("Enviroment", 3);
  OnLoading1();
  Log::Write(Format::Int(SettingsStore::ReadInt("Mode")));
}

void MissionSelection::OnLoading1() {
  missions->SetActive(false);
  freebattle->SetActive(false);
  bg->SetActive(false);
  scroll->SetActive(false);
  btns->SetActive(false);
  loading->SetActive(true);
  // Calls NextScene by its string name, so renaming the method means changing this text too.
  CallLater("NextScene", 10);
}

void MissionSelection::NextScene() { Scenes::Load("GamePlay"); }

}  // namespace rw
