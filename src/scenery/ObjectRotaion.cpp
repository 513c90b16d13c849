/*
 * Scales the turn by frame time: a 0.02 second frame turns 1 degree.
 */
#include "scenery/ObjectRotaion.h"

#include "platform/Time.h"
#include "platform/Transform.h"

namespace rw {

void ObjectRotaion::OnFrame() { GetTransform().Rotate(math::Up(), 50 * Time::Delta()); }

}  // namespace rw
