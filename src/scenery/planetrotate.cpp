/*
 * Scales speed by frame time: 30 over a 0.1 second frame turns 3 degrees, and a negative speed
 * turns the other way.
 */
#include "scenery/planetrotate.h"

#include "platform/Time.h"
#include "platform/Transform.h"

namespace rw {

void planetrotate::OnFrame() { GetTransform().Rotate(math::Forward(), static_cast<float>(speed) * Time::Delta()); }

}  // namespace rw
