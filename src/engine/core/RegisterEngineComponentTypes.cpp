#include "engine/core/RegisterEngineTypes.h"
#include "engine/io/RegisterIoTypes.h"
#include "engine/physics/RegisterPhysicsTypes.h"

namespace rw {

// Each engine subsystem adds one line here, calling its own registration function.
void RegisterEngineComponentTypes(Registry& r) {
  RegisterIoTypes(r);
  RegisterPhysicsTypes(r);
}

}  // namespace rw
