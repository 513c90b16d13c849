#include <cmath>
#include <string>

#include "platform/Input.h"
#include "platform/Player.h"
#include "platform/Scenes.h"
#include "platform/Shooting.h"
#include "platform/Time.h"
#include "platform/VirtualInput.h"

namespace rw {

bool PlayerControls::touchControls = false;

void PlayerControls::OnDisable() {
  if (holdingPointer) Cursor::SetLocked(false);
  if (playing && touchControls) Cursor::SetFingerOnly(false);
  if (playing) Input::SetPadNavigation(true);
  holdingPointer = playing = false;
}

void PlayerControls::OnFrame() {
  auto* player = GetComponent<PlayerCharacter>();
  auto* handling = GetComponent<GunHandling>();
  auto* weapons = GetComponent<PlayerWeapons>();
  auto* motor = GetComponent<FirstPersonMotor>();

  // The menu input works in play and over the menu itself.
  if (player && (Input::GetKeyDown("Escape") || VirtualInput::ButtonDown("Menu"))) {
    player->ToggleMenu();
    // Answered: the menu it opened must not take the same Escape as its back input.
    Input::ConsumeKeyDown("Escape");
    Input::ConsumeButtonDown("Menu");
  }

  const bool nowPlaying = GunHandling::drawGui && Time::Scale() > 0 && player && !player->dead && !player->menuShown;
  if (nowPlaying && Input::GetKeyDown("T")) {
    if (auto* settings = GetComponent<PlayerSettings>())
      settings->ToggleTouchControls();
    else
      touchControls = !touchControls;
  }
  playing = nowPlaying;
  // Only a desktop window holds the pointer; phones, headless runs and the touch controls setting
  // leave it free for the on-screen controls.
  const bool holdInPlay = lockCursor && !touchControls && Application::HasWindow() && !Device::IsMobile();
  const bool hold = playing && holdInPlay;
  // A death lets the held pointer go for the dialog, but the on-screen controls were never this
  // player's: they stay hidden instead of flashing up over the dying view.
  const bool diedHeld = holdInPlay && player && player->dead;
  if (holdInPlay == pointerFreeShown) {
    pointerFreeShown = !holdInPlay;
    for (auto& ui : pointerFreeUi)
      if (ui) ui->SetActive(pointerFreeShown);
  }
  if (hold != holdingPointer) {
    holdingPointer = hold;
    Cursor::SetLocked(hold);
  }
  Cursor::SetFingerOnly(playing && touchControls);
  // In play the d-pad and A are the player's, not a menu focus.
  Input::SetPadNavigation(!playing);
  const bool touchShown = !Cursor::IsLocked() && !diedHeld;
  for (auto& ui : touchUi)
    if (ui && ui->ActiveSelf() != touchShown) ui->SetActive(touchShown);
  if (!playing) return;

  if (motor) motor->SetRun(Input::GetKey("Left Shift") || Input::GetKey("Right Shift") || VirtualInput::Button("Run"));
  if (handling) {
    Gun* gun = handling->gun.Get();
    // The first press fires through the mobile input's gate; holding keeps an automatic going.
    if (gun && gun->automatic && VirtualInput::Button("Fire1") && !VirtualInput::ButtonDown("Fire1") &&
        GunHandling::bulletCount >= 1)
      handling->Shoot();
    if (Input::GetKeyDown("R") || VirtualInput::ButtonDown("Reload")) handling->Reload();
    float wheel = Input::MouseScrollDelta().y;
    if (wheel > 0 || (handling->zoomed && VirtualInput::ButtonDown("ZoomIn"))) handling->AdjustZoom(1);
    if (wheel < 0 || (handling->zoomed && VirtualInput::ButtonDown("ZoomOut"))) handling->AdjustZoom(-1);
  }
  if (weapons) {
    // The pad's d-pad chooses a slot as the number keys do, unless it is stepping the scope's zoom.
    const bool padSlots = !(handling && handling->zoomed);
    for (int i = 0; i < numberSlots.Count() && i < 9; ++i) {
      const std::string n = std::to_string(i + 1);
      if (Input::GetKeyDown(n) || (padSlots && VirtualInput::ButtonDown("Weapon" + n))) weapons->Select(numberSlots[i]);
    }
    if (Input::GetKeyDown("E") || VirtualInput::ButtonDown("NextWeapon")) weapons->Next();
    if (Input::GetKeyDown("Q") || VirtualInput::ButtonDown("PrevWeapon")) weapons->Previous();
  }
}

}  // namespace rw
