/*
 * Entries never call each other: the animator's "AnimNum" is their shared state, and each compares
 * it with its own AnimCode to learn whether it is still selected.
 */
#include "scenery/PlayAnimMecanim.h"

namespace rw {

void PlayAnimMecanim::OnTapRelease() {
  _animator->SetInteger("AnimNum", AnimCode);
  AnimText->fontStyle = FontStyle::Bold;
}

void PlayAnimMecanim::OnUpdate() {
  if (_animator->GetInteger("AnimNum") != AnimCode) AnimText->fontStyle = FontStyle::Normal;
}

}  // namespace rw
