#pragma once
// A marker a flight scene may attach; it carries no settings and does nothing.
#include "platform/Behaviour.h"

namespace rw {

class Plane_AI : public Behaviour {};

}  // namespace rw
