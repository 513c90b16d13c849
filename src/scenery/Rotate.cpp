/*
 * Turns by RotationFactor times frame time: 90 over 0.02 seconds moves 1.8 degrees along the
 * orbit.
 */
#include "scenery/Rotate.h"

#include "platform/Time.h"

namespace rw {

void Rotate::OnLateStep() {
  if (!Target) return;
  GetTransform().RotateAround(Target->Position(), math::Up(), RotationFactor * Time::Delta());
}

}  // namespace rw
