#include "mission/DestroyObject.h"

#include "platform/Objects.h"

namespace rw {

void DestroyObject::OnStart() {
  anim = GetComponent<Animation>();
  Destroy(Owner(), 6);
  (*anim)["died"].speed = 0.3f;
}

}  // namespace rw
