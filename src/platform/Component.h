#pragma once
// A component: a part of a scene object. Behaviours, texts, colliders and the rest are
// components; the engine calls their lifecycle hooks as the object comes and goes.
#include <string>

#include "platform/Fwd.h"
#include "platform/Ref.h"

namespace rw {

class Component : public Object {
 public:
  GameObject& Owner() const { return *owner_; }
  Transform& GetTransform() const;
  // The registered class name ("Text", "GameManager1"), or "Component" when unregistered.
  const std::string& TypeName() const;
  const TypeInfo* Type() const { return type_; }

  // Components without an enabled flag count as enabled.
  virtual bool Enabled() const { return true; }
  // Enabled and on an object that is active in the hierarchy.
  bool IsActiveAndEnabled() const;

  // Lifecycle hooks, called by the engine.
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Other components of the same object.
  template <class T>
  T* GetComponent() const;
  bool IsDestroying() const { return destroying_; }

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class World;
  GameObject* owner_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool created_ = false;
  bool live_ = false;        // OnEnable ran and OnDisable has not since
  unsigned long long order_ = 0;  // creation order in its world
  bool destroying_ = false;  // marked for removal after this frame
};

}  // namespace rw
