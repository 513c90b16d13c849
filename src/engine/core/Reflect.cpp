/*
 * Reads and writes objects' values by name at run time. A type name is looked up in the Registry,
 * and the TypeInfo it yields searches itself and then its bases for a field, operation or static.
 * A FieldDesc moves the value either through a property's own functions or through its type
 * description, which works on a raw address. The writers here report failure as a text, empty on
 * success, and leave the target untouched when they refuse a value.
 */
#include "platform/Reflect.h"

#include <cmath>
#include <limits>
#include <map>

#include "platform/Numeric.h"

namespace rw {

namespace {
// The numbers are positions in the Value variant, so this switch must follow the order of its
// alternatives.
const char* KindName(const Value& v) {
  switch (v.index()) {
    case 0: return "absent";
    case 1: return "bool";
    case 2: return "int";
    case 3: return "float";
    case 4: return "text";
    case 5: return "vector";
    default: return "reference";
  }
}
}  // namespace

namespace detail {

std::string WrongType(const char* expected, const Value& v) {
  return std::string("expected ") + expected + ", got " + KindName(v) + " " + ToText(v);
}

TypeDesc* NewDesc(Kind k, std::string name) {
  // Descriptions live for the process; they are shared by every field of their type.
  auto* d = new TypeDesc;
  d->kind = k;
  d->name = std::move(name);
  return d;
}

const TypeInfo* FindTypeInfo(std::string_view name) { return Registry::Get().Find(name); }

// Gives the first match in component order, where a component of a derived type counts too.
// Components being destroyed or without type information are passed over.
Component* FindComponentOn(GameObject* go, const TypeInfo* type) {
  if (!go || !type) return nullptr;
  for (auto& c : go->Components())
    if (!c->IsDestroying() && c->Type() && c->Type()->IsA(type)) return c.get();
  return nullptr;
}

}  // namespace detail

std::string WriteInt32(void* at, const Value& v) {
  if (auto* i = std::get_if<std::int64_t>(&v)) {
    if (*i < std::numeric_limits<std::int32_t>::min() || *i > std::numeric_limits<std::int32_t>::max())
      return "integer " + std::to_string(*i) + " does not fit in 32 bits";
    *static_cast<int*>(at) = static_cast<int>(*i);
    return "";
  }
  // A float is taken only when it is whole and in range: 3.0 stores 3, while 3.5, infinity and NaN
  // are refused. The finite test comes first, since infinity equals its own floor.
  if (auto* d = std::get_if<double>(&v)) {
    if (std::isfinite(*d) && std::floor(*d) == *d && std::abs(*d) <= 2147483647.0) {
      *static_cast<int*>(at) = num::TruncToInt(*d);
      return "";
    }
    return detail::WrongType("int", v);
  }
  return detail::WrongType("int", v);
}

std::string WriteFloat(void* at, const Value& v) {
  double d;
  if (!AsNumber(v, d)) return detail::WrongType("float", v);
  *static_cast<float*>(at) = static_cast<float>(d);
  return "";
}

std::string WriteDouble(void* at, const Value& v) {
  double d;
  if (!AsNumber(v, d)) return detail::WrongType("float", v);
  *static_cast<double*>(at) = d;
  return "";
}

std::string WriteString(void* at, const Value& v) {
  if (auto* s = std::get_if<std::string>(&v)) {
    *static_cast<std::string*>(at) = *s;
    return "";
  }
  return detail::WrongType("text", v);
}

// Copies as many components as both sides have. A tuple of two read into three floats leaves
// out[2] as it was, so a caller that accepts shorter tuples must fill out beforehand.
std::string WriteTuple(const Value& v, int minN, int maxN, float* out, int n) {
  auto* t = std::get_if<Tuple>(&v);
  if (!t || t->n < minN || t->n > maxN) return detail::WrongType(maxN == 2 ? "(x, y)" : maxN == 3 ? "(x, y, z)" : "(a, b, c, d)", v);
  for (int i = 0; i < n && i < t->n; ++i) out[i] = static_cast<float>(t->v[i]);
  return "";
}

// A rotation is exchanged as three Euler angles rather than its four components; the fourth tuple
// number is only padding. Exactly three numbers are accepted on writing.
const TypeDesc* Describe<Quat>::Make() {
  auto* d = detail::NewDesc(Kind::Quat, "Quaternion");
  d->read = [](const void* at) -> Value {
    Vec3 e = math::ToEuler(*static_cast<const Quat*>(at));
    return Tuple{3, {e.x, e.y, e.z, 0}};
  };
  d->write = [](void* at, const Value& v) -> std::string {
    float e[3];
    std::string err = WriteTuple(v, 3, 3, e, 3);
    if (err.empty()) *static_cast<Quat*>(at) = math::FromEuler({e[0], e[1], e[2]});
    return err;
  };
  return d;
}

const FieldDesc* TypeDesc::FindField(std::string_view n) const {
  for (auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

// A getter takes precedence over the address. A field without a usable description reads as Absent
// rather than failing.
Value FieldDesc::Read(const void* owner) const {
  if (get) return get(owner);
  const TypeDesc* t = type ? type() : nullptr;
  if (!t || !t->read || !address) return Absent{};
  return t->read(address(const_cast<void*>(owner)));
}

std::string FieldDesc::Write(void* owner, const Value& v) const {
  if (IsProperty()) return set ? set(owner, v) : name + " is read-only";
  const TypeDesc* t = type ? type() : nullptr;
  if (!t || !t->write) return name + " cannot be set";
  return t->write(address(owner), v);
}

// The most derived type is searched first, so a field declared again there hides the base's.
// Behaviour relies on this to make "enabled" writable.
const FieldDesc* TypeInfo::FindField(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (auto& f : t->fields)
      if (f.name == n) return &f;
  return nullptr;
}

// The argument count is part of the match, so operations can share a name, and one with another
// count in a derived type does not hide the base's.
const OpDesc* TypeInfo::FindOp(std::string_view n, std::size_t arity) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (auto& o : t->ops)
      if (o.name == n && o.params.size() == arity) return &o;
  return nullptr;
}

bool TypeInfo::HasOp(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (auto& o : t->ops)
      if (o.name == n) return true;
  return false;
}

const StaticDesc* TypeInfo::FindStatic(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (auto& s : t->statics)
      if (s.name == n) return &s;
  return nullptr;
}

// Compares addresses, not names; a type is also its own kind, and a null other gives false.
bool TypeInfo::IsA(const TypeInfo* other) const {
  for (const TypeInfo* t = this; t; t = t->base)
    if (t == other) return true;
  return false;
}

// Base fields come first, as each type is put in front of the one derived from it. Unlike
// FindField this hides nothing: a name declared in both base and derived type is listed twice.
std::vector<const FieldDesc*> TypeInfo::AllFields() const {
  std::vector<const TypeInfo*> chain;
  for (const TypeInfo* t = this; t; t = t->base) chain.insert(chain.begin(), t);
  std::vector<const FieldDesc*> out;
  for (auto* t : chain)
    for (auto& f : t->fields) out.push_back(&f);
  return out;
}

Registry& Registry::Get() {
  static Registry r;
  return r;
}

// Throws before anything is added when the name is taken. Each type has its own allocation, so the
// returned pointer, and the base pointers that refer to it, stay valid as the list grows.
TypeInfo* Registry::NewType(std::string name) {
  for (auto& t : types_)
    if (t->name == name) throw EngineError("type registered twice: " + name);
  types_.push_back(std::make_unique<TypeInfo>());
  types_.back()->name = std::move(name);
  return types_.back().get();
}

const TypeInfo* Registry::Find(std::string_view name) const {
  for (auto& t : types_)
    if (t->name == name) return t.get();
  return nullptr;
}

}  // namespace rw
