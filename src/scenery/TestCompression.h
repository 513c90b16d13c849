#pragma once
// Scenes name this behaviour; it does nothing at any moment.
#include "platform/Behaviour.h"

namespace rw {

class TestCompression : public Behaviour {};

}  // namespace rw
