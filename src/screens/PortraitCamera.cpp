#include "screens/PortraitCamera.h"

#include "platform/Transform.h"
#include "platform/UI.h"

namespace rw {

void PortraitCamera::OnStart() {
  widePosition_ = GetTransform().LocalPosition();
  wideRotation_ = GetTransform().LocalRotation();
  Place();
}

void PortraitCamera::OnFrame() { Place(); }

void PortraitCamera::Place() {
  const bool portrait = PortraitRect::ScreenIsPortrait();
  GetTransform().SetLocalPosition(portrait ? portraitPosition : widePosition_);
  GetTransform().SetLocalRotation(portrait ? math::FromEuler(portraitRotation) : wideRotation_);
}

}  // namespace rw
