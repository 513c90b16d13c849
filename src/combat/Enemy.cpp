/*
 * Steers a wandering character. OnFrame draws a new target and state when timethink runs out,
 * turns toward the target, then blends moveDirection and hands it to the character controller.
 * GroundChecking decides whether fallvelocity grows in that step.
 */
#include "combat/Enemy.h"

#include <algorithm>

#include "platform/Random.h"
#include "platform/Time.h"

namespace rw {

void Enemy::OnStart() {
  if (!Myself) Myself = &GetTransform();
  characterController = GetComponent<CharacterController>();
  if (Animation* a = Myself->Owner().GetComponent<Animation>()) a->PlayQueued(IdlePose, QueueMode::CompleteOthers);
}

bool Enemy::GroundChecking() {
  Collider* col = GetComponent<Collider>();
  if (!col) return false;
  if (characterController && characterController->IsGrounded()) return true;
  return Physics::Raycast(col->GetBounds().center, {0, -1, 0}, DistanceToGround + 0.1f);
}

void Enemy::OnFrame() {
  float dt = Time::Delta();
  if (timethink <= 0) {
    targetPosition = Vec3(static_cast<float>(Random::Range(-200, 200)), 0, static_cast<float>(Random::Range(-200, 200)));
    // Counted down by one per OnFrame, so a draw of 300 lasts 300 frames, however long they are.
    timethink = Random::Range(100, 500);
    state = Random::Range(0, 2);
  } else {
    --timethink;
  }
  isGrounded = GroundChecking();
  Transform& t = GetTransform();
  // The target is drawn at height 0; giving it the enemy's own height keeps the turn level.
  targetPosition.y = t.Position().y;
  Vec3 to = targetPosition - t.Position();
  // Standing on the target leaves no direction to normalize, so dir is zero and the rotation stays
  // as it is.
  Vec3 dir = glm::length(to) > 1e-6f ? glm::normalize(to) : Vec3(0);
  if (glm::length(dir) > 0) t.SetRotation(math::Lerp(t.Rotation(), math::LookRotation(dir), std::min(1.0f, 5 * dt)));

  // Without its animation or controller the step ends here (nothing is reported).
  Animation* anim = Myself ? Myself->Owner().GetComponent<Animation>() : nullptr;
  if (!anim) return;
  if (state == 0) {
    anim->CrossFade(RunPose, 0.3f);
    moveDirection = math::Lerp(moveDirection, dir, std::min(1.0f, Slip * dt));
  } else {
    anim->CrossFade(IdlePose, 0.3f);
    moveDirection = Vec3(0);
  }
  moveDirection.y = fallvelocity;
  if (!characterController) return;
  characterController->Move(moveDirection * Speed * dt);
  // Added after the move, so it takes effect from the next frame.
  if (!isGrounded) fallvelocity += GravityMult * -90 * dt;
}

}  // namespace rw
