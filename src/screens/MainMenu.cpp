/*
 * Drives the menu by switching objects on and off and by storing the mode as four flags, "Mode1"
 * to "Mode4". Button handlers click first and then act. The mode buttons only store their choice;
 * later screens read the flags to pick a level grid and a gameplay scene.
 */
#include "screens/MainMenu.h"

#include "platform/Scenes.h"
#include "progress/SettingsStore.h"
#include "screens/ClickSound.h"

namespace rw {

// A missing audio source throws from here, so the button that called stops before its own work.
void MainMenu::Click() { PlayClick(*this, buttonSound); }

// After a visit that chose mode 3, "Mode1" and "Mode3" both read 1 until a mode button is pressed.
void MainMenu::OnStart() {
  Exitadd = false;
  // Only "Mode1" is raised here; the other flags keep what the last mode button left.
  SettingsStore::WriteInt("Mode1", 1);
}

void MainMenu::Play() {
  Click();
  Scenes::Load("WeaponSlection");
}

void MainMenu::Continue() {
  Click();
  // Goes by build order, unlike Play, which names its scene; reordering the scenes changes where
  // this leads.
  Scenes::Load(Scenes::ActiveIndex() + 1);
}

void MainMenu::FeedBack() { Click(); }

void MainMenu::moreapps() { Click(); }

// The dialog takes the place of these three buttons. ButtonNo must restore the same set, so a
// button added here belongs there too.
void MainMenu::Exit() {
  Click();
  dialogexit->SetActive(true);
  play->SetActive(false);
  feedback->SetActive(false);
  exitbt->SetActive(false);
}

void MainMenu::ButtonYes() {
  Click();
  Application::Quit();
}

void MainMenu::ButtonNo() {
  Click();
  dialogexit->SetActive(false);
  play->SetActive(true);
  feedback->SetActive(true);
  exitbt->SetActive(true);
}

// Each mode button raises its own flag before clearing the others, in the order each clears them.
void MainMenu::mode1() {
  Click();
  // A refused write throws and skips the rest. As the new flag goes up first, the four are never
  // all 0 in between.
  SettingsStore::WriteInt("Mode1", 1);
  SettingsStore::WriteInt("Mode2", 0);
  SettingsStore::WriteInt("Mode3", 0);
  SettingsStore::WriteInt("Mode4", 0);
}

void MainMenu::mode2() {
  Click();
  // Coming from mode 3, the flags go from 0,0,1,0 through 0,1,1,0 to 0,1,0,0.
  SettingsStore::WriteInt("Mode2", 1);
  SettingsStore::WriteInt("Mode1", 0);
  SettingsStore::WriteInt("Mode3", 0);
  SettingsStore::WriteInt("Mode4", 0);
}

void MainMenu::mode3() {
  Click();
  SettingsStore::WriteInt("Mode3", 1);
  SettingsStore::WriteInt("Mode2", 0);
  SettingsStore::WriteInt("Mode1", 0);
  SettingsStore::WriteInt("Mode4", 0);
}

void MainMenu::mode4() {
  Click();
  SettingsStore::WriteInt("Mode4", 1);
  SettingsStore::WriteInt("Mode2", 0);
  SettingsStore::WriteInt("Mode3", 0);
  SettingsStore::WriteInt("Mode1", 0);
}

// modeBack reverses exactly these three switches, so the two must change together.
void MainMenu::modePlay() {
  Click();
  modePanel->SetActive(true);
  mainMenu->SetActive(false);
  zombie1->SetActive(false);
}

void MainMenu::modeBack() {
  Click();
  modePanel->SetActive(false);
  mainMenu->SetActive(true);
  zombie1->SetActive(true);
}

}  // namespace rw
