#pragma once
// Scenes name this behaviour; it does nothing at any moment.
#include "platform/Behaviour.h"

namespace rw {

class naav : public Behaviour {};

}  // namespace rw
