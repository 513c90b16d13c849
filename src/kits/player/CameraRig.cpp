/*
 * Sways the view while the player moves on the ground, as an offset from the local position stored
 * at creation. Without an assigned player, the nearest ancestor holding a PlayerCharacter is
 * taken.
 */
#include <cmath>

#include "platform/Player.h"
#include "platform/Render.h"
#include "platform/Shooting.h"
#include "platform/Time.h"

namespace rw {

void CameraRig::OnCreate() {
  restPosition = GetTransform().LocalPosition();
  if (!player) {
    for (Transform* t = GetTransform().Parent(); t; t = t->Parent())
      if (t->Owner().GetComponent<PlayerCharacter>()) {
        player = &t->Owner();
        break;
      }
  }
  // The options menu finds the player through the main camera's control.
  if (auto* cam = GetComponent<Camera>()) cam->control = this;
}

void CameraRig::OnLateStep() {
  const float dt = Time::Delta();
  if (dt <= 0 || !player) return;
  auto* motor = player->GetComponent<FirstPersonMotor>();
  float speed = motor && motor->grounded ? motor->speed : 0;
  float walk = motor && motor->walkSpeed > 0 ? motor->walkSpeed : 1;
  float share = std::min(speed / walk, 1.5f);
  bobPhase = std::fmod(bobPhase + dt * bobFrequency * share * 2 * math::kPi, 2 * math::kPi);
  // The doubled phase gives two rises per sideways swing. In the air the share is 0, so the offset
  // vanishes and the phase waits.
  float y = std::sin(bobPhase * 2) * bobAmount * std::min(share, 1.0f);
  float x = std::cos(bobPhase) * bobAmount * 0.5f * std::min(share, 1.0f);
  GetTransform().SetLocalPosition(restPosition + Vec3{x, y, 0});
}

}  // namespace rw
