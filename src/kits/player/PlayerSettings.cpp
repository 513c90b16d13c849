#include <algorithm>

#include "platform/Audio.h"
#include "platform/Format.h"
#include "platform/Gui.h"
#include "platform/Input.h"
#include "platform/Player.h"
#include "platform/Shooting.h"
#include "platform/Store.h"

namespace rw {

void PlayerSettings::OnStart() {
  sensitivity = std::clamp(Store::GetInt(kSensitivityKey, 100), 10, 400);
  invertY = Store::GetInt(kInvertKey, 0) == 1;
  volume = std::clamp(Store::GetInt(kVolumeKey, 100), 0, 100);
  Apply();
}

void PlayerSettings::Apply() {
  FirstPersonMotor::sensitivityScale = static_cast<float>(sensitivity) / 100.0f;
  FirstPersonMotor::invertLook = invertY;
  AudioListener::volume = static_cast<float>(volume) / 100.0f;
}

void PlayerSettings::Save() {
  Apply();
  Store::SetInt(kSensitivityKey, sensitivity);
  Store::SetInt(kInvertKey, invertY ? 1 : 0);
  Store::SetInt(kVolumeKey, volume);
}

void PlayerSettings::SensitivityUp() {
  sensitivity = std::min(sensitivity + 10, 400);
  Save();
}
void PlayerSettings::SensitivityDown() {
  sensitivity = std::max(sensitivity - 10, 10);
  Save();
}
void PlayerSettings::ToggleInvertY() {
  invertY = !invertY;
  Save();
}
void PlayerSettings::VolumeUp() {
  volume = std::min(volume + 10, 100);
  Save();
}
void PlayerSettings::VolumeDown() {
  volume = std::max(volume - 10, 0);
  Save();
}

void PlayerSettings::OnGui() {
  auto* player = GetComponent<PlayerCharacter>();
  if (!player || !player->menuShown) return;
  const float W = static_cast<float>(Screen::Width()), H = static_cast<float>(Screen::Height());
  const float h = std::max(36.0f, H * 0.06f), gap = 8, small = h * 1.1f, label = std::min(W * 0.16f, 220.0f);
  const float rowWidth = 3 * (2 * small + label) + 2 * 24 + 4 * gap;
  float x = (W - rowWidth) / 2;
  const float y = H * rowTop;
  GuiStyle text = Gui::Skin().box;
  text.alignment = TextAnchor::MiddleCenter;
  text.fontSize = static_cast<int>(h * 0.42f);
  GuiStyle button = Gui::Skin().button;
  button.fontSize = text.fontSize;
  auto stepper = [&](const std::string& caption, void (PlayerSettings::*down)(), void (PlayerSettings::*up)()) {
    if (Gui::Button({x, y, small, h}, "-", button)) (this->*down)();
    x += small + gap;
    Gui::Box({x, y, label, h}, caption, text);
    x += label + gap;
    if (Gui::Button({x, y, small, h}, "+", button)) (this->*up)();
    x += small + 24;
  };
  stepper("Look speed " + Format::Int(sensitivity) + "%", &PlayerSettings::SensitivityDown, &PlayerSettings::SensitivityUp);
  if (Gui::Button({x, y, 2 * small + label, h}, invertY ? "Invert look: On" : "Invert look: Off", button)) ToggleInvertY();
  x += 2 * small + label + 24;
  stepper("Volume " + Format::Int(volume) + "%", &PlayerSettings::VolumeDown, &PlayerSettings::VolumeUp);
}

}  // namespace rw
