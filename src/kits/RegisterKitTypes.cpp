#include "kits/RegisterKitTypes.h"

namespace rw {

void RegisterKitTypes(Registry& r) { (void)r; }

}  // namespace rw
