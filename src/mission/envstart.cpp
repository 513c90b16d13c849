/*
 * Spawns env in OnStart, taking this object's rotation as well as its position.
 */
#include "mission/envstart.h"

#include "platform/Objects.h"

namespace rw {

void envstart::OnStart() {
  Transform& t = GetTransform();
  Instantiate(env, t.Position(), t.Rotation());
}

}  // namespace rw
