/*
 * Holds the player's look, sound, touch and frame rate options and draws most of them as a strip
 * of buttons while the menu is shown. Load reads them from the Store at start, and each button
 * handler changes one value and calls Save. Both paths go through Apply, which copies the values
 * to the static fields that the motor, audio and controls use.
 */
#include <algorithm>

#include "platform/Audio.h"
#include "platform/Format.h"
#include "platform/Gui.h"
#include "platform/Input.h"
#include "platform/Player.h"
#include "platform/Shooting.h"
#include "platform/Store.h"

namespace rw {

void PlayerSettings::OnStart() { Load(); }

// Stored numbers are clamped to the ranges the buttons keep, so a stored sensitivity of 1000 comes
// back as 400. With nothing stored, both percentages are 100 and the switches are off.
void PlayerSettings::Load() {
  sensitivity = std::clamp(Store::GetInt(kSensitivityKey, 100), 10, 400);
  invertY = Store::GetInt(kInvertKey, 0) == 1;
  volume = std::clamp(Store::GetInt(kVolumeKey, 100), 0, 100);
  touchControls = Store::GetInt(kTouchKey, 0) == 1;
  showFrameRate = Store::GetInt(kFrameRateKey, 0) == 1;
  Apply();
}

// Percentages become factors here: 150 gives a sensitivity scale of 1.5.
void PlayerSettings::Apply() {
  FirstPersonMotor::sensitivityScale = static_cast<float>(sensitivity) / 100.0f;
  FirstPersonMotor::invertLook = invertY;
  AudioListener::volume = static_cast<float>(volume) / 100.0f;
  PlayerControls::touchControls = touchControls;
  if (GameObject* label = frameRateLabel.Get()) label->SetActive(showFrameRate);
}

void PlayerSettings::Save() {
  Apply();
  Store::SetInt(kSensitivityKey, sensitivity);
  Store::SetInt(kInvertKey, invertY ? 1 : 0);
  Store::SetInt(kVolumeKey, volume);
  Store::SetInt(kTouchKey, touchControls ? 1 : 0);
  Store::SetInt(kFrameRateKey, showFrameRate ? 1 : 0);
}

// The limit also catches uneven values: 395 goes to 400, not 405.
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

// PlayerControls calls this for its T key too, so the key and the button change the same stored
// value.
void PlayerSettings::ToggleTouchControls() {
  touchControls = !touchControls;
  Save();
}

void PlayerSettings::ToggleFrameRate() {
  showFrameRate = !showFrameRate;
  Save();
}

void PlayerSettings::OnGui() {
  auto* player = GetComponent<PlayerCharacter>();
  if (!player || !player->menuShown) return;
  const float W = static_cast<float>(Screen::Width()), H = static_cast<float>(Screen::Height());
  // Laid out for a 1280 x 720 HUD at its scale, so the text reads as the HUD's does; a screen too
  // narrow for the one row (4:3, portrait) gets two, shrunk only if even half a row does not fit.
  const float fullRow = 1136, halfRow = 556, margin = 0.96f * W;
  // The widths are sums of the controls below: a stepper takes 44 + 8 + 170 + 8 + 44 = 274, a
  // toggle 258, and with 24 between them a pair makes 556 and all four 1136. At scale 1 a screen
  // 1280 wide allows 1228.8, so one row fits; one 540 wide allows 518.4, so it gets two rows and k
  // drops to about 0.93.
  float k = Screen::HudScale();
  const bool twoRows = fullRow * k > margin;
  if (twoRows) k = std::min(k, margin / halfRow);
  const float h = 44 * k, gap = 8 * k, small = 44 * k, label = 170 * k, apart = 24 * k;
  const float left = (W - (twoRows ? halfRow : fullRow) * k) / 2;
  float x = left;
  float y = H * rowTop;
  GuiStyle text = Gui::Skin().box;
  text.alignment = TextAnchor::MiddleCenter;
  text.fontSize = static_cast<int>(h * 0.42f);
  GuiStyle button = Gui::Skin().button;
  button.fontSize = text.fontSize;
  // Draws minus, caption and plus, moving the shared x along, so the order of calls is the order
  // on screen. The caption is built before the buttons run, so a press shows its new number at the
  // next draw.
  auto stepper = [&](const std::string& caption, void (PlayerSettings::*down)(), void (PlayerSettings::*up)()) {
    if (Gui::Button({x, y, small, h}, "-", button)) (this->*down)();
    x += small + gap;
    Gui::Box({x, y, label, h}, caption, text);
    x += label + gap;
    if (Gui::Button({x, y, small, h}, "+", button)) (this->*up)();
    x += small + apart;
  };
  stepper("Look speed " + Format::Int(sensitivity) + "%", &PlayerSettings::SensitivityDown, &PlayerSettings::SensitivityUp);
  if (Gui::Button({x, y, 2 * small + label, h}, invertY ? "Invert look: On" : "Invert look: Off", button)) ToggleInvertY();
  x += 2 * small + label + apart;
  // The second pair starts again at the left edge, one row lower.
  if (twoRows) {
    x = left;
    y += h + gap;
  }
  stepper("Volume " + Format::Int(volume) + "%", &PlayerSettings::VolumeDown, &PlayerSettings::VolumeUp);
  if (Gui::Button({x, y, 2 * small + label, h}, touchControls ? "Touch controls: On" : "Touch controls: Off", button))
    ToggleTouchControls();
}

}  // namespace rw
