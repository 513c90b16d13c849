/*
 * Enables the linked box collider on entry; a repeated entry sets the same state again.
 */
#include "scenery/EdgeClimbTriggerActivate.h"

namespace rw {

void EdgeClimbTriggerActivate::OnTriggerEntry(Collider&) { triggerToActivate->SetEnabled(true); }

}  // namespace rw
