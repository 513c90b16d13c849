#include <algorithm>
#include <cmath>

#include "kits/flight/Piloting.h"
#include "platform/Flight.h"
#include "platform/Input.h"
#include "platform/Player.h"
#include "platform/Scenes.h"
#include "platform/Store.h"
#include "platform/Time.h"
#include "platform/VirtualInput.h"

namespace rw {

namespace {
float Clamp1(float v) { return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f; }
}  // namespace

void FlightControl::OnStart() {
  touchControls = Store::GetInt(PlayerSettings::kTouchKey, 0) == 1;
  if (GameObject* label = frameRateLabel.Get()) label->SetActive(Store::GetInt(PlayerSettings::kFrameRateKey, 0) == 1);
}

void FlightControl::OnDisable() {
  if (lockedCursor_) Cursor::SetLocked(false);
  if (fingerOnly_) Cursor::SetFingerOnly(false);
  Input::SetPadNavigation(true);
  lockedCursor_ = fingerOnly_ = false;
}

void FlightControl::OnFrame() {
  auto* aircraft = GetComponent<Aircraft>();
  auto* weapons = GetComponent<WeaponControl>();
  const bool flying = active && !autopilot && Time::Scale() > 0;
  if (flying && Input::GetKeyDown("T")) {
    touchControls = !touchControls;
    Store::SetInt(PlayerSettings::kTouchKey, touchControls ? 1 : 0);
    PlayerControls::touchControls = touchControls;
  }
  // The pointer is the game's only while flying by hand without the touch controls: dialogs and
  // the on-screen controls need it free.
  const bool hold = flying && !touchControls && Application::HasWindow() && !Device::IsMobile();
  if (hold != lockedCursor_) {
    Cursor::SetLocked(hold);
    lockedCursor_ = hold;
  }
  // A free pointer that is a finger holds no "Fire1" and steers nothing but through the controls.
  const bool finger = flying && touchControls;
  if (finger != fingerOnly_) {
    Cursor::SetFingerOnly(finger);
    fingerOnly_ = finger;
  }
  for (auto& ui : touchUi)
    if (ui && ui->ActiveSelf() == lockedCursor_) ui->SetActive(!lockedCursor_);
  // Flying, the d-pad and A are the pilot's, not a menu focus.
  if (flying == Input::PadNavigation()) Input::SetPadNavigation(!flying);
  if (!active) {
    if (weapons) weapons->firing = false;
    return;
  }
  if (autopilot) {
    FlyBot();
    return;
  }
  const float dt = Time::Delta();
  if (aircraft) {
    stick_ += Vec2(Input::GetAxis("Mouse X"), Input::GetAxis("Mouse Y")) * (mouseSensitivity * 0.05f);
    if (dt > 0) stick_ *= std::exp(-2.5f * dt);
    stick_ = glm::clamp(stick_, Vec2(-1), Vec2(1));
    float p = -VirtualInput::Axis("Vertical") + stick_.y;
    aircraft->pitch = Clamp1(invertPitch ? -p : p);
    aircraft->roll = Clamp1(VirtualInput::Axis("Horizontal") + stick_.x);
    aircraft->yaw = Clamp1(static_cast<float>(Input::GetKey(yawRightKey)) - static_cast<float>(Input::GetKey(yawLeftKey)) +
                           Input::GetAxis("Yaw"));
    float throttleStep = 0;
    if (Input::GetKey(throttleUpKey) || VirtualInput::Button("ThrottleUp")) throttleStep += throttleRate * dt;
    if (Input::GetKey(throttleDownKey) || VirtualInput::Button("ThrottleDown")) throttleStep -= throttleRate * dt;
    aircraft->throttle = std::clamp(aircraft->throttle + throttleStep, 0.0f, 1.0f);
  }
  if (weapons) {
    if ((!switchKey.empty() && Input::GetKeyDown(switchKey)) || VirtualInput::ButtonDown("Fire2")) weapons->SwitchWeapon();
    weapons->firing = VirtualInput::Button("Fire1") || Input::GetKey("Space");
  }
}

// The bot flies the player's aircraft through the same commands: at the nearest other
// aircraft, leading its shots, pulling up near the ground.
void FlightControl::FlyBot() {
  auto* aircraft = GetComponent<Aircraft>();
  auto* weapons = GetComponent<WeaponControl>();
  if (!aircraft) return;
  const Transform& t = GetTransform();
  const Vec3 pos = t.Position();
  GameObject* tgt = botTarget.Get();
  if (!tgt || tgt->IsDestroying() || !flight::AircraftOf(tgt) || flight::AircraftOf(tgt)->dead) {
    AircraftHealth* a = flight::NearestAircraft(Owner(), 5000, 180);
    botTarget = a ? &a->Owner() : nullptr;
    tgt = botTarget.Get();
  }
  // Missiles when the target sits where one can lock it, else the first gun with rounds; the
  // bot switches one weapon a frame, as a player pressing the key would.
  if (weapons && tgt && !weapons->launchers.empty()) {
    const Vec3 tp = tgt->GetTransform().Position();
    int want = -1;
    for (int i = 0; i < weapons->launchers.Count() && want < 0; ++i) {
      Launcher* c = weapons->launchers[i].Get();
      if (c && c->homing && (c->ammo > 0 || c->Reloading()) && math::Distance(pos, tp) < c->lockRange &&
          flight::AngleOffNose(t, tp) < c->lockCone * 1.5f)
        want = i;
    }
    for (int i = 0; i < weapons->launchers.Count() && want < 0; ++i) {
      Launcher* c = weapons->launchers[i].Get();
      if (c && !c->homing && (c->ammo > 0 || c->infiniteAmmo)) want = i;
    }
    if (want >= 0 && want != weapons->currentWeapon) weapons->SwitchWeapon();
  }
  Launcher* l = weapons ? weapons->Current() : nullptr;
  Vec3 aim = pos + t.Forward() * 100.0f;
  if (tgt) aim = flight::TurningLead(pos, *tgt, l && !l->homing ? l->projectileSpeed : 600);
  if (pos.y - flight::GroundHeight(pos) < 60) aim.y = std::max(aim.y, pos.y + 200);
  const flight::Steer s = flight::SteerTowards(t, aim);
  aircraft->pitch = s.pitch;
  aircraft->roll = s.roll;
  aircraft->yaw = s.yaw;
  aircraft->throttle = 0.75f;
  if (!weapons) return;
  bool shoot = false;
  if (tgt && l) {
    const float d = math::Distance(pos, tgt->GetTransform().Position());
    shoot = l->homing ? l->locked : d < 550 && flight::InGunSights(t, aim, 2.5f);
  }
  weapons->firing = shoot;
}

}  // namespace rw
