/*
 * Moves the held weapon against the look motion and back by the recoil, easing it towards its rest
 * position.
 */
#include <algorithm>
#include <cmath>

#include "platform/Player.h"
#include "platform/Shooting.h"
#include "platform/Time.h"

namespace rw {

void WeaponPivot::OnCreate() { restPosition = GetTransform().LocalPosition(); }

void WeaponPivot::ToggleFreeAimZoom() { freeAimZoom = !freeAimZoom; }

void WeaponPivot::OnFrame() {
  const float dt = Time::Delta();
  if (dt <= 0) return;
  Vec2 look{0, 0};
  bool zoomed = false;
  if (auto* motor = Owner().GetComponentInParent<FirstPersonMotor>()) look = motor->aimInput;
  if (auto* handling = Owner().GetComponentInParent<GunHandling>()) zoomed = handling->zoomed;
  // The weapon trails the view a little; zoomed it holds still unless free aim lets it drift.
  float sway = (zoomed && !freeAimZoom) ? 0.0f : swayAmount * (zoomed ? 2.0f : 1.0f);
  Vec3 target = restPosition + Vec3{-look.x * sway, -look.y * sway, -kickBack};
  Vec3 current = GetTransform().LocalPosition();
  // Capped at 1 so a long frame lands on the target instead of overshooting: speed 8 at 0.25
  // seconds would give 2.
  float t = std::min(1.0f, swaySpeed * dt);
  GetTransform().SetLocalPosition(current + (target - current) * t);
  // Loses a share of what is left: 1 becomes 0.8 after 0.02 seconds.
  kickBack = std::max(0.0f, kickBack - kickBack * std::min(1.0f, 10 * dt));
}

}  // namespace rw
