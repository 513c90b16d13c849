/*
 * Changes the speed held by another object's Rotate, which uses it from its next late step: 20
 * with a step of 5 becomes 25, or 15 with Substract.
 */
#include "scenery/ChangeRotate.h"

namespace rw {

void ChangeRotate::OnTapRelease() {
  Rotate& r = *RotateObject;
  r.RotationFactor = Substract ? r.RotationFactor - RotationAdditive : r.RotationFactor + RotationAdditive;
}

}  // namespace rw
