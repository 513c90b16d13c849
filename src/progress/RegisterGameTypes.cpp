#include "progress/RegisterGameTypes.h"

#include "engine/core/RegisterEngineTypes.h"
#include "kits/RegisterKitTypes.h"

namespace rw {

void RegisterGameTypes(Registry& r) { (void)r; }

void RegisterAllTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  Registry& r = Registry::Get();
  RegisterEngineTypes(r);
  RegisterKitTypes(r);
  RegisterGameTypes(r);
}

}  // namespace rw
