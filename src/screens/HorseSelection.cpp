/*
 * Steps through the models by index and keeps "SelectedHorse" equal to the one on show. Buttons
 * and keys both go through ShowNext and ShowPrevious, which pass an unwrapped index to ShowID.
 * Leaving loads the scene before or after this one in the build order, so nothing more has to be
 * saved on the way out.
 */
#include "screens/HorseSelection.h"

#include "platform/Format.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Scenes.h"
#include "platform/Time.h"
#include "progress/SettingsStore.h"
#include "screens/ClickSound.h"
#include "screens/MainMenu.h"

namespace rw {

void HorseSelection::OnStart() {
  MainMenu::mainmenufirst = true;
  SettingsStore::WriteInt("SelectedHorse", 0);
  // Time scale is global, so a value left by an earlier scene would carry over into this one.
  Time::SetScale(1);
  // Hiding every model first lets ShowID, which hides just the previous one, keep a single model
  // visible.
  for (auto& model : GOList) model->SetActive(false);
  levelOpen = SettingsStore::ClampStoredInt("Playerselect1", 0, 3);
  ShowID(0);
}

void HorseSelection::OnFrame() {
  // The keys sound twice: once in the step itself and once here.
  if (Input::GetKeyDown("Right")) {
    ShowNext();
    PlayClick(*this, buttonSound);
  }
  if (Input::GetKeyDown("Left")) {
    PlayClick(*this, buttonSound);
    ShowPrevious();
  }
}

void HorseSelection::ShowNext() {
  PlayClick(*this, buttonSound);
  ShowID(_currentID + 1);
}

void HorseSelection::ShowPrevious() {
  PlayClick(*this, buttonSound);
  ShowID(_currentID - 1);
}

void HorseSelection::ShowID(int id) {
  // With 4 models, 4 wraps to 0 and -1 wraps to 3. The list must not be empty, as entry 0 is used
  // in any case.
  if (id == GOList.Count()) id = 0;
  if (id < 0) id = GOList.Count() - 1;
  // Hide before show: when the old and new index are the same, as at start, the model still ends
  // up visible.
  GOList[_currentID]->SetActive(false);
  _currentID = id;
  if (_currentID <= levelOpen) {
    nextbtn->SetActive(true);
    textselect->text = "";
  }
  GOList[_currentID]->SetActive(true);
  SettingsStore::WriteInt("SelectedHorse", _currentID);
  Log::Write(Format::Int(SettingsStore::ReadInt("SelectedHorse")));
}

void HorseSelection::ButtonBack() {
  PlayClick(*this, buttonSound);
  Scenes::Load(Scenes::ActiveIndex() - 1);
}

void HorseSelection::ButtonNexLevel() {
  PlayClick(*this, buttonSound);
  Scenes::Load(Scenes::ActiveIndex() + 1);
}

}  // namespace rw
