#include "engine/core/RegisterEngineTypes.h"

namespace rw {

// Each engine subsystem adds one line here, calling its own registration function.
void RegisterEngineComponentTypes(Registry& r) { (void)r; }

}  // namespace rw
