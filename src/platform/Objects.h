#pragma once
// Creating, finding and destroying scene objects.
#include <string>
#include <string_view>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Value.h"

namespace rw {

// A new object from a template, at a world position and rotation, in the active scene. Its
// components get their creation hooks now and their first frame next frame. Throws
// MissingReferenceError when the template reference is missing.
GameObject& Instantiate(const Ref<Template>& t, Vec3 position, Quat rotation);
GameObject& Instantiate(const Ref<Template>& t, Vec3 position, Quat rotation, Transform* parent);
// The tag an instance of the template gets ("Untagged" when it names none); throws
// MissingReferenceError when the reference is missing.
std::string TemplateTag(const Ref<Template>& t);
// An empty active object.
GameObject& CreateObject(std::string name);
// Marks the object (with its children) or the component for removal after this frame, or
// after seconds of scaled time.
void Destroy(GameObject& object, double delaySeconds = 0);
void Destroy(Component& component, double delaySeconds = 0);
// The object survives scene loads from now on (a root object; a child's root is kept).
void KeepOnLoad(GameObject& object);

// Active objects only.
GameObject* FindWithTag(std::string_view tag);
std::vector<GameObject*> FindAllWithTag(std::string_view tag);
GameObject* FindByName(std::string_view name);

// Whether a component is a T; one instance per type, so it also names the kind.
template <class T>
bool IsKind(const Component& c) {
  return dynamic_cast<const T*>(&c) != nullptr;
}
// Live components of a kind in creation order, on active objects unless includeInactive.
std::vector<Component*> ComponentsOfKind(bool (*test)(const Component&), bool includeInactive);
// Enabled components of a kind on active objects, in creation order.
std::vector<Component*> LiveComponentsOfKind(bool (*test)(const Component&));

// Live components in creation order, on active objects unless includeInactive.
std::vector<Component*> AllComponents(bool includeInactive);
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  std::vector<Component*> found = ComponentsOfKind(&IsKind<T>, includeInactive);
  return found.empty() ? nullptr : static_cast<T*>(found.front());
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  for (Component* c : ComponentsOfKind(&IsKind<T>, includeInactive)) out.push_back(static_cast<T*>(c));
  return out;
}
// Those that are enabled on active objects.
template <class T>
std::vector<T*> FindLiveObjectsOfType() {
  std::vector<T*> out;
  for (Component* c : LiveComponentsOfKind(&IsKind<T>)) out.push_back(static_cast<T*>(c));
  return out;
}

// Calls a registered operation by name on a component (what buttons and scene events do),
// guarded like every engine call into a behaviour. False when there is no such operation.
bool CallOperation(Component& target, std::string_view op, const std::vector<Value>& args);

}  // namespace rw
