/*
 * Finds the Animation through Char's owner, then plays the clip there by name.
 */
#include "scenery/PlayAnimLegacy.h"

#include "platform/GameObject.h"

namespace rw {

void PlayAnimLegacy::OnTapRelease() { Ref<Animation>(Char->Owner().GetComponent<Animation>())->Play(CharAnim); }

}  // namespace rw
