#pragma once
// A marker a flight scene may attach; it carries no settings and does nothing.
#include "platform/Behaviour.h"

namespace rw {

class PlayerController1 : public Behaviour {};

}  // namespace rw
