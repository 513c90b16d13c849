#pragma once
// A scene object: a name, a tag, an active flag, a transform and components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Transform.h"
#include "platform/TypeSlot.h"

namespace rw {

class GameObject final : public Object {
 public:
  const std::string& Name() const { return name_; }
  void SetName(std::string n) {
    name_ = std::move(n);
    GetTransform().NoteTreeChange();
  }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(std::string_view t) const { return tag_ == t; }
  int Layer() const { return layer_; }
  void SetLayer(int l) { layer_ = l; }

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  // Showing runs the enable hooks of the object and its children; hiding runs the disable
  // hooks and ends the routines of their behaviours.
  void SetActive(bool active);

  Transform& GetTransform() const { return *transform_; }
  bool IsDestroying() const { return destroying_; }
  // The scene the object belongs to; survivors of scene loads keep theirs.
  int SceneId() const { return sceneId_; }

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) out.push_back(t);
    return out;
  }
  // This object's first, then its descendants' depth first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->Children())
      if (auto* t = child->Owner().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->transform_->Parent() ? &g->transform_->Parent()->Owner() : nullptr)
      if (auto* t = g->GetComponent<T>()) return t;
    return nullptr;
  }

  // Adds a component and runs its creation and (if the object is active) enable hooks.
  template <class T, class... A>
  T& AddComponent(A&&... args);
  // By registered type name; nullptr when the name is unknown.
  Component* AddComponentByName(std::string_view typeName);
  Component* GetComponentByName(std::string_view typeName) const;
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

 private:
  friend class World;
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) out.push_back(t);
    for (Transform* child : transform_->Children()) child->Owner().CollectInChildren<T>(out, includeInactive);
  }
  Component& Attach(std::unique_ptr<Component> c, const TypeInfo* type, std::uint16_t hookMask);

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // true once the world has brought it in
  bool destroying_ = false;
  bool keepOnLoad_ = false;
  bool inWorld_ = false;  // committed by the world (not staged)
  int sceneId_ = 0;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T, class... A>
T& GameObject::AddComponent(A&&... args) {
  auto c = std::make_unique<T>(std::forward<A>(args)...);
  T& ref = *c;
  Attach(std::move(c), TypeSlot<T>::info, HookMaskOf<T>());
  return ref;
}
template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}
}  // namespace rw
