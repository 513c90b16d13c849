/*
 * Opens and closes the settings panel and turns each button press into a change on the
 * PlayerSettings component. The values live in that component; this class keeps no copy beyond the
 * label texts. Every step or toggle goes through Change, which ends in Refresh, so the labels
 * follow each press.
 */
#include "screens/SettingsScreen.h"

#include "platform/Format.h"
#include "screens/ClickSound.h"

namespace rw {

void SettingsScreen::OnStart() { Refresh(); }

void SettingsScreen::Open() {
  PlayClick(*this, buttonSound);
  // The store may have changed in play since this screen was built.
  settings->Load();
  // Runs before the panel is activated, so that it opens with the reloaded values.
  Refresh();
  settingsPanel->SetActive(true);
}

void SettingsScreen::Close() {
  PlayClick(*this, buttonSound);
  settingsPanel->SetActive(false);
}

void SettingsScreen::Change(void (PlayerSettings::*change)()) {
  PlayClick(*this, buttonSound);
  ((*settings).*change)();
  Refresh();
}

void SettingsScreen::SensitivityUp() { Change(&PlayerSettings::SensitivityUp); }
void SettingsScreen::SensitivityDown() { Change(&PlayerSettings::SensitivityDown); }
void SettingsScreen::ToggleInvertY() { Change(&PlayerSettings::ToggleInvertY); }
void SettingsScreen::VolumeUp() { Change(&PlayerSettings::VolumeUp); }
void SettingsScreen::VolumeDown() { Change(&PlayerSettings::VolumeDown); }
void SettingsScreen::ToggleTouchControls() { Change(&PlayerSettings::ToggleTouchControls); }
void SettingsScreen::ToggleFrameRate() { Change(&PlayerSettings::ToggleFrameRate); }

void SettingsScreen::Refresh() {
  PlayerSettings* s = settings.Get();
  if (!s) return;
  // Each label is optional and skipped when not set. A sensitivity of 50 reads "50%".
  if (Text* t = sensitivityText.Get()) t->text = Format::Int(s->sensitivity) + "%";
  if (Text* t = invertText.Get()) t->text = s->invertY ? "ON" : "OFF";
  if (Text* t = volumeText.Get()) t->text = Format::Int(s->volume) + "%";
  if (Text* t = touchText.Get()) t->text = s->touchControls ? "ON" : "OFF";
  if (Text* t = frameRateText.Get()) t->text = s->showFrameRate ? "ON" : "OFF";
}

}  // namespace rw
