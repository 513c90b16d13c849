#pragma once
// The main menu's settings panel: look speed, inverted look, volume, the touch controls and the
// frame-rate label, kept in the store by the player's settings component beside it, which the
// options menu in play shares.
#include "platform/Audio.h"
#include "platform/Behaviour.h"
#include "platform/GameObject.h"
#include "platform/Player.h"
#include "platform/UI.h"

namespace rw {

class SettingsScreen : public Behaviour {
 public:
  Ref<GameObject> settingsPanel;
  Ref<PlayerSettings> settings;
  Ref<Text> sensitivityText;
  Ref<Text> invertText;
  Ref<Text> volumeText;
  Ref<Text> touchText;
  Ref<Text> frameRateText;
  Ref<AudioClip> buttonSound;

  void OnStart() override;

  void Open();
  void Close();
  void SensitivityUp();
  void SensitivityDown();
  void ToggleInvertY();
  void VolumeUp();
  void VolumeDown();
  void ToggleTouchControls();
  void ToggleFrameRate();

 private:
  // Plays the click, runs the change and shows the new values.
  void Change(void (PlayerSettings::*change)());
  void Refresh();
};

}  // namespace rw
