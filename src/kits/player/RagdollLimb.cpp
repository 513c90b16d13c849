/*
 * Gives bones physics bodies joined into a ragdoll, and spreads a push over several fixed steps.
 * Build must run on a parent limb before its children, because the joint is made only if the limb
 * above already has a body.
 */
#include <algorithm>

#include "platform/Npc.h"
#include "platform/Objects.h"

namespace rw {

Rigidbody& RagdollLimb::Build(Vec3 velocity) {
  // A second call returns the existing body and ignores the new velocity.
  if (Rigidbody* rb = body.Get()) return *rb;
  GameObject& bone = Owner();
  Rigidbody& rb = bone.AddComponent<Rigidbody>();
  rb.mass = mass;
  rb.drag = 0.05f;
  rb.angularDrag = 0.8f;  // limbs settle rather than spin
  rb.velocity = velocity;
  body = &rb;
  if (size != Vec3(0)) {
    auto& box = bone.AddComponent<BoxCollider>();
    box.center = center;
    box.size = size;
  }
  for (Transform* t = GetTransform().Parent(); t; t = t->Parent()) {
    RagdollLimb* above = t->Owner().GetComponent<RagdollLimb>();
    if (!above) continue;
    if (Rigidbody* up = above->body.Get()) {
      auto& j = bone.AddComponent<Joint>();
      j.kind = joint;
      j.connectedBody = up;
      j.axis = axis;
      j.swingLimit = swingLimit;
      j.twistLimit = twistLimit;
      j.lowLimit = lowLimit;
      j.highLimit = highLimit;
    }
    // Only the nearest limb above is considered, built or not.
    break;
  }
  return rb;
}

void RagdollPush::OnFixedStep() {
  auto* rb = GetComponent<Rigidbody>();
  // The impulse is the total: 30 over 3 steps adds 10 per step. With steps at 0 nothing is added
  // and the component goes on its first step.
  if (rb && done < steps) rb->AddForce(impulse / static_cast<float>(std::max(steps, 1)), Rigidbody::ForceMode::Impulse);
  if (++done >= steps) Destroy(*this);
}

}  // namespace rw
