/*
 * Shows the grids of the modes whose flags are set and turns a level press into a gameplay scene.
 * OnStart reads the open counts once, and OnFrame applies them to the buttons. A press puts up the
 * loading panel and stores a zero-based index in GlobalScripts::CurrLevelIndex. NextScene then
 * picks the scene from "Mode1", so the index must be set before it runs.
 */
#include "screens/MissionOneSelection.h"

#include "platform/Format.h"
#include "platform/Log.h"
#include "platform/Scenes.h"
#include "platform/Time.h"
#include "progress/GlobalScripts.h"
#include "progress/ProgressRules.h"
#include "progress/SettingsStore.h"
#include "screens/ClickSound.h"
#include "screens/LevelEntries.h"

namespace rw {

void MissionOneSelection::OnStart() {
  Time::SetScale(1);
  // Both arrays are indexed by m - 1, so their order must follow the mode numbers.
  const Ref<GameObject>* canvases[] = {&levelSelectionCanvas1, &levelSelectionCanvas2, &levelSelectionCanvas3,
                                       &levelSelectionCanvas4};
  int* open[] = {&levelOpenMode1, &levelOpenMode2, &levelOpenMode3, &levelOpenMode4};
  for (int m = 1; m <= 4; ++m) {
    // A skipped mode keeps its open count of 0. Flags are tested one by one, so with modes 1 and 3
    // both set, both canvases appear.
    if (SettingsStore::ReadInt(ProgressRules::ModeKey(m)) != 1) continue;
    (*canvases[m - 1])->SetActive(true);
    *open[m - 1] = SettingsStore::ClampStoredInt(ProgressRules::OpenCountKey(m), 1, 10);
    Log::Write("Open Tanks" + std::to_string(m) + " Level: " + Format::Int(*open[m - 1]));
  }
}

void MissionOneSelection::OnFrame() {
  // An unselected mode has a count of 0, so its list may be empty. A selected one needs at least
  // as many entries as its count, up to 10.
  LevelEntries::UnlockFirst(levelsContent1, levelOpenMode1);
  LevelEntries::UnlockFirst(levelsContent2, levelOpenMode2);
  LevelEntries::UnlockFirst(levelsContent3, levelOpenMode3);
  LevelEntries::UnlockFirst(levelsContent4, levelOpenMode4);
}

void MissionOneSelection::OnBtnBack() {
  PlayClick(*this, buttonSound);
  Scenes::Load("WeaponSlection");
}

void MissionOneSelection::OnBtnLevel1() {
  PlayClick(*this, buttonSound);
  OnLoading();
  // Set before the direct NextScene call below, which asks for the load at once instead of waiting
  // for the delayed one.
  GlobalScripts::CurrLevelIndex = 0;
  NextScene();
}

// levelNumber counts from 0, so the button for level 2 passes 1 and the one for level 10 passes 9.
void MissionOneSelection::PressLevel(int levelNumber) {
  PlayClick(*this, buttonSound);
  OnLoading();
  // Setting the index after OnLoading is early enough, because NextScene is merely scheduled there
  // and runs later.
  GlobalScripts::CurrLevelIndex = levelNumber;
}

void MissionOneSelection::OnBtnLevel2() { PressLevel(1); }
void MissionOneSelection::OnBtnLevel3() { PressLevel(2); }
void MissionOneSelection::OnBtnLevel4() { PressLevel(3); }
void MissionOneSelection::OnBtnLevel5() { PressLevel(4); }
void MissionOneSelection::OnBtnLevel6() { PressLevel(5); }
void MissionOneSelection::OnBtnLevel7() { PressLevel(6); }
void MissionOneSelection::OnBtnLevel8() { PressLevel(7); }
void MissionOneSelection::OnBtnLevel9() { PressLevel(8); }
void MissionOneSelection::OnBtnLevel10() { PressLevel(9); }

void MissionOneSelection::OnLoading() {
  button_back->SetActive(false);
  loading->SetActive(true);
  back->SetActive(false);
  CallLater("NextScene", 0);
}

void MissionOneSelection::NextScene() {
  // Mode 1 wins when another flag is set as well.
  if (SettingsStore::ReadInt("Mode1") == 1) {
    Log::Write("gameplay 111");
    Scenes::Load("GamePlay 1");
  } else {
    Scenes::Load("GamePlay 2");
  }
}

}  // namespace rw
