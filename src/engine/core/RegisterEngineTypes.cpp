#include "engine/core/RegisterEngineTypes.h"

namespace rw {

struct BehaviourFields {
  static bool* Enabled(void* owner) { return &static_cast<Behaviour*>(static_cast<Component*>(owner))->enabled_; }
};

void RegisterCoreTypes(Registry& r) {
  r.Add<Component, Component>("Component");
  auto behaviour = r.Add<Behaviour, Component>("Behaviour");
  behaviour.Info().create = nullptr;
  FieldDesc enabled;
  enabled.name = "enabled";
  enabled.type = &TypeDescOf<bool>;
  enabled.address = [](void* owner) -> void* { return BehaviourFields::Enabled(owner); };
  // The write has already set the flag; flip it back so that SetEnabled runs the hooks.
  enabled.afterSet = [](void* owner) {
    bool* flag = BehaviourFields::Enabled(owner);
    bool wanted = *flag;
    *flag = !wanted;
    static_cast<Behaviour*>(static_cast<Component*>(owner))->SetEnabled(wanted);
  };
  behaviour.Info().fields.push_back(std::move(enabled));
  r.Add<Transform, Component>("Transform").Info().create = nullptr;
}

}  // namespace rw
