/*
 * Turns look, move, jump and recoil input into the player's rotation and motion. SetAim, Move,
 * SetJump and Kick only store values; OnLateStep applies them in a fixed order: view first, then
 * walking and gravity, then footsteps. Grounded is carried from one step to the next, so a jump
 * relies on the previous step's contact.
 */
#include <algorithm>
#include <cmath>

#include "platform/Physics.h"
#include "platform/Shooting.h"
#include "platform/Time.h"

namespace rw {

void FirstPersonMotor::OnCreate() {
  if (!head) {
    if (auto* cam = Owner().GetComponentInChildren<Camera>(true)) head = &cam->GetTransform();
  }
}

void FirstPersonMotor::OnStart() {
  // The scene's facing is where the view starts.
  yaw = GetTransform().EulerAngles().y;
  if (head) {
    float p = head->LocalEulerAngles().x;
    // Euler angles may come as 0 to 360, so 350 becomes -10 and fits the pitch limits.
    pitch = p > 180 ? p - 360 : p;
  }
}

void FirstPersonMotor::SetAim(Vec2 look) {
  if (std::isfinite(look.x) && std::isfinite(look.y)) aimInput = look;
}

void FirstPersonMotor::Move(Vec3 direction) {
  // Only x and z are tested, because y is overwritten next.
  if (!std::isfinite(direction.x) || !std::isfinite(direction.z)) direction = {0, 0, 0};
  direction.y = 0;
  float len = glm::length(direction);
  // Diagonal input (1, 0, 1) is scaled to about 0.71 each, while a half-pushed stick stays at half
  // speed.
  moveInput = len > 1 ? direction / len : direction;
}

void FirstPersonMotor::SetJump(bool jump) { jumpInput = jump; }

void FirstPersonMotor::Kick(float pitchDegrees, float yawDegrees) {
  kickPitch = std::clamp(kickPitch + pitchDegrees, 0.0f, maxPitch - minPitch);
  // Sideways kicks settle back too, so held fire wanders about the aim instead of away from it.
  kickYaw = std::clamp(kickYaw + yawDegrees, -45.0f, 45.0f);
}

void FirstPersonMotor::OnLateStep() {
  const float dt = Time::Delta();
  // Look input is this frame's motion, so it is used once and not scaled by time; a stopped
  // clock (menu, briefing, dialogs) turns nothing.
  if (dt > 0) {
    const float sens = lookSensitivity * sensitivityScale * lookScale;
    const float ySign = (invertY != invertLook) ? -1.0f : 1.0f;
    yaw = std::fmod(yaw + aimInput.x * sens, 360.0f);
    pitch = std::clamp(pitch - aimInput.y * sens * ySign, minPitch, maxPitch);
  }
  // Cleared even while the clock stands still, so old motion cannot turn the view later.
  // WeaponPivot reads the same value before it is cleared.
  aimInput = {0, 0};
  if (dt > 0) {
    // The kick is kept apart from pitch and yaw, so it fades without moving the player's own aim.
    kickPitch -= kickPitch * std::min(1.0f, kickRecovery * dt);
    kickYaw -= kickYaw * std::min(1.0f, kickRecovery * dt);
  }
  GetTransform().SetRotation(math::FromEuler({0, yaw + kickYaw, 0}));
  if (head) head->SetLocalRotation(math::FromEuler({std::clamp(pitch - kickPitch, minPitch, maxPitch), 0, 0}));
  if (dt <= 0) return;

  // Uses yaw without kickYaw, so recoil does not steer the walk.
  Vec3 planar = held ? Vec3{0, 0, 0} : math::FromEuler({0, yaw, 0}) * moveInput * (running ? runSpeed : walkSpeed);
  // Jump must be released before it works again; holding it gives one jump.
  if (!jumpInput) jumpLatched_ = false;
  if (grounded) {
    verticalSpeed = -1;  // keeps the capsule on the floor without creeping down slopes
    if (jumpInput && !jumpLatched_ && !held) {
      verticalSpeed = jumpSpeed;
      jumpLatched_ = true;
    }
  } else {
    verticalSpeed -= gravity * dt;
  }
  Vec3 motion = (planar + Vec3{0, verticalSpeed, 0}) * dt;
  Vec3 before = GetTransform().Position();
  if (auto* cc = GetComponent<CharacterController>(); cc && cc->IsActiveAndEnabled()) {
    int flags = cc->Move(motion);
    grounded = (flags & kCollidedBelow) != 0;
    if ((flags & kCollidedAbove) && verticalSpeed > 0) verticalSpeed = 0;
  } else {
    GetTransform().SetPosition(before + motion);
    grounded = false;
  }
  Vec3 moved = GetTransform().Position() - before;
  // Measured from the distance really covered, so pushing against a wall makes no footsteps.
  speed = glm::length(Vec2{moved.x, moved.z}) / dt;
  if (grounded) verticalSpeed = std::max(verticalSpeed, -1.0f);

  if (!grounded || speed < 0.1f) return;
  stepTravel_ += speed * dt;
  if (stepTravel_ < stepLength || footsteps.empty()) return;
  stepTravel_ = 0;
  auto* source = GetComponent<AudioSource>();
  const auto& clip = footsteps[footstepCount % footsteps.Count()];
  ++footstepCount;
  if (source && clip) source->PlayOneShot(clip, footstepVolume);
}

}  // namespace rw
