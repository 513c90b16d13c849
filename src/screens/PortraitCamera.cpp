/*
 * Picks one of three camera poses from the screen's shape, again on each frame, so a turned or
 * resized screen is followed.
 */
#include "screens/PortraitCamera.h"

#include "platform/Transform.h"
#include "platform/UI.h"

namespace rw {

void PortraitCamera::OnStart() {
  // The scene's own pose must be saved before Place, which may overwrite it; otherwise the way
  // back to wide would be lost.
  widePosition_ = GetTransform().LocalPosition();
  wideRotation_ = GetTransform().LocalRotation();
  Place();
}

void PortraitCamera::OnFrame() { Place(); }

void PortraitCamera::Place() {
  // Portrait is tested first, so it wins over the narrow pose.
  if (PortraitRect::ScreenIsPortrait()) {
    GetTransform().SetLocalPosition(portraitPosition);
    GetTransform().SetLocalRotation(math::FromEuler(portraitRotation));
  } else if (narrowPose && NarrowRect::ScreenIsNarrow()) {
    GetTransform().SetLocalPosition(narrowPosition);
    GetTransform().SetLocalRotation(math::FromEuler(narrowRotation));
  } else {
    GetTransform().SetLocalPosition(widePosition_);
    GetTransform().SetLocalRotation(wideRotation_);
  }
}

}  // namespace rw
