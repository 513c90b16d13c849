#include "engine/app/RegisterEngineTypes.h"

#include "engine/core/RegisterEngineTypes.h"
#include "engine/io/RegisterIoTypes.h"
#include "engine/physics/RegisterPhysicsTypes.h"
#include "engine/scene/SceneLoader.h"

namespace rw {

// Each engine subsystem adds one line here, calling its own registration function.
void RegisterEngineTypes(Registry& r) {
  RegisterCoreTypes(r);
  RegisterIoTypes(r);
  RegisterPhysicsTypes(r);
  SceneLoader::InstallReader();
}

}  // namespace rw
