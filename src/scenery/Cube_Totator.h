#pragma once
// Scenes name this behaviour; it does nothing at any moment.
#include "platform/Behaviour.h"

namespace rw {

class Cube_Totator : public Behaviour {};

}  // namespace rw
