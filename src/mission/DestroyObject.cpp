/*
 * Slows the body's "died" animation and schedules the removal of its object.
 */
#include "mission/DestroyObject.h"

#include "platform/Npc.h"
#include "platform/Objects.h"

namespace rw {

void DestroyObject::OnStart() {
  anim = GetComponent<Animation>();
  Destroy(Owner(), kDeadBodyDelay);
  (*anim)["died"].speed = 0.3f;
}

}  // namespace rw
