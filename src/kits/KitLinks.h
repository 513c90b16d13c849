#pragma once
// The kits reach the game's own classes only by their registered names: the game registers its
// types with the same registry, so a kit never includes a game header.
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Value.h"

namespace rw::kit {

// A registered static field as a number; fallback when the class or field is not registered.
double ReadStaticNumber(std::string_view cls, std::string_view field, double fallback);
// Writes a registered static field; false when it is not registered or refuses the value.
bool WriteStatic(std::string_view cls, std::string_view field, const Value& value);
// The first live component of a registered type, active objects only unless includeInactive.
Component* FindLive(std::string_view typeName, bool includeInactive = false);
// The component of a registered type on an object, or nullptr.
Component* ComponentOn(const GameObject& go, std::string_view typeName);
// Calls an operation on the first live component of the type; false when there is none.
bool CallOnFirst(std::string_view typeName, std::string_view op, const std::vector<Value>& args = {});
// A field of a component read or written by its registered name.
bool ReadField(const Component& c, std::string_view field, Value& out);
bool WriteField(Component& c, std::string_view field, const Value& value);

inline Value Vec(float x, float y, float z) { return Tuple{3, {x, y, z, 0}}; }

}  // namespace rw::kit
