#pragma once
// Copies an environment template into the scene at this object's place.
#include "platform/Asset.h"
#include "platform/Behaviour.h"

namespace rw {

class envstart : public Behaviour {
 public:
  Ref<Template> env;

  void OnStart() override;
};

}  // namespace rw
