#pragma once
// Opens the failure dialog at once when an object tagged "fail" enters.
#include "platform/Behaviour.h"

namespace rw {

class failchecker : public Behaviour {
 public:
  void OnTriggerEntry(Collider& other) override;
};

}  // namespace rw
