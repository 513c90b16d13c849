#include <cmath>
#include <string>

#include "platform/Input.h"
#include "platform/Player.h"
#include "platform/Scenes.h"
#include "platform/Shooting.h"
#include "platform/Time.h"
#include "platform/VirtualInput.h"

namespace rw {

void PlayerControls::OnDisable() {
  if (playing && Cursor::IsLocked()) Cursor::SetLocked(false);
  playing = false;
}

void PlayerControls::OnFrame() {
  auto* player = GetComponent<PlayerCharacter>();
  auto* handling = GetComponent<GunHandling>();
  auto* weapons = GetComponent<PlayerWeapons>();
  auto* motor = GetComponent<FirstPersonMotor>();

  // The menu input works in play and over the menu itself.
  if (player && (Input::GetKeyDown("Escape") || VirtualInput::ButtonDown("Menu"))) player->ToggleMenu();

  const bool nowPlaying = GunHandling::drawGui && Time::Scale() > 0 && player && !player->dead && !player->menuShown;
  if (nowPlaying != playing) {
    playing = nowPlaying;
    // Only a desktop window holds the pointer; phones and headless runs keep the touch controls.
    if (lockCursor && Application::HasWindow() && !Device::IsMobile()) Cursor::SetLocked(playing);
  }
  for (auto& ui : touchUi)
    if (ui && ui->ActiveSelf() == Cursor::IsLocked()) ui->SetActive(!Cursor::IsLocked());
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
    if (wheel > 0 || VirtualInput::ButtonDown("ZoomIn")) handling->AdjustZoom(1);
    if (wheel < 0 || VirtualInput::ButtonDown("ZoomOut")) handling->AdjustZoom(-1);
  }
  if (weapons) {
    for (int i = 0; i < numberSlots.Count() && i < 9; ++i)
      if (Input::GetKeyDown(std::to_string(i + 1))) weapons->Select(numberSlots[i]);
    if (Input::GetKeyDown("E") || VirtualInput::ButtonDown("NextWeapon")) weapons->Next();
    if (Input::GetKeyDown("Q") || VirtualInput::ButtonDown("PrevWeapon")) weapons->Previous();
  }
}

}  // namespace rw
