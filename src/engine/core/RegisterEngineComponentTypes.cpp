#include "engine/core/RegisterEngineTypes.h"
#include "engine/io/RegisterIoTypes.h"

namespace rw {

// Each engine subsystem adds one line here, calling its own registration function.
void RegisterEngineComponentTypes(Registry& r) {
  RegisterIoTypes(r);
}

}  // namespace rw
