#pragma once
// One registry of the game's types under their exact class names: scene fields with their
// types and defaults, named operations, static fields. The scene loader, buttons, delayed
// calls and the drive language all go through it.
//
// Registering a behaviour, beside its class:
//   void RegisterMainMenu(Registry& r) {
//     r.Add<MainMenu>("MainMenu")
//         .Field("mainMenu", &MainMenu::mainMenu)
//         .Op("Play", &MainMenu::Play)
//         .Static("ads", &MainMenu::ads);
//   }
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/Asset.h"
#include "platform/Behaviour.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Routine.h"
#include "platform/Transform.h"
#include "platform/TypeSlot.h"
#include "platform/Value.h"

namespace rw {

// Any: a plain value of any scalar kind (absent, bool, int, float or text), such as a button's argument.
enum class Kind { Bool, Int, Float, Double, String, Vec2, Vec3, Vec4, Quat, Color, Rect, Enum, Ref, List, Record, Any };

enum class RefTarget { Object, Transform, Component, Asset, Template };

struct FieldDesc;

// How values of one C++ type are described, read and written.
struct TypeDesc {
  Kind kind = Kind::Int;
  std::string name;  // "int", "GameObject", "Text", "List<Objective>", "ObjectiveTypes"

  // Scalars, enums, vectors: conversion to and from Value. write returns an error text or "".
  Value (*read)(const void* at) = nullptr;
  std::string (*write)(void* at, const Value& v) = nullptr;

  // Enum
  std::vector<std::pair<std::string, int>> enumerators;

  // Ref
  RefTarget refTarget = RefTarget::Object;
  std::string targetName;                       // component or asset type name
  const TypeInfo* (*targetType)() = nullptr;    // component type, when registered
  bool (*assignFrom)(void* at, GameObject* go) = nullptr;  // false when go lacks the target
  bool (*assignAsset)(void* at, std::string_view name) = nullptr;
  Handle (*getHandle)(const void* at) = nullptr;
  void (*setHandle)(void* at, Handle h) = nullptr;

  // List
  const TypeDesc* (*element)() = nullptr;
  std::size_t (*size)(const void* at) = nullptr;
  void* (*at)(void* list, std::size_t i) = nullptr;
  void (*resize)(void* list, std::size_t n) = nullptr;
  // Elements read and written by value, where they have no address of their own (bool).
  Value (*readAt)(const void* list, std::size_t i) = nullptr;
  std::string (*writeAt)(void* list, std::size_t i, const Value& v) = nullptr;

  // Record: its fields, filled when the record is registered.
  std::vector<FieldDesc> fields;
  const FieldDesc* FindField(std::string_view n) const;
};

struct FieldDesc {
  std::string name;
  const TypeDesc* (*type)() = nullptr;
  // The field's address in its owner (component, record or nothing for statics).
  std::function<void*(void* owner)> address;
  bool isPublic = true;  // scene files set public fields; the drive language reads all
  // Runs after the drive language or a button writes the field (keeps invariants, fires hooks).
  std::function<void(void* owner)> afterSet;
  // A property has no address: it is read and written through these (a computed member, or one
  // whose writes must run code, such as a behaviour's `enabled`). Of scalar and vector types.
  std::function<Value(const void* owner)> get;
  std::function<std::string(void* owner, const Value& v)> set;  // empty: read-only; "" or an error
  // An indexed property (an object's children): how many, and each by index; of reference or
  // scalar type. Read-only.
  std::function<std::size_t(const void* owner)> count;
  std::function<Value(const void* owner, std::size_t i)> getAt;
  bool IsProperty() const { return !address; }
  bool IsIndexed() const { return static_cast<bool>(count); }
  // Either kind: the value, or how it is written.
  Value Read(const void* owner) const;
  std::string Write(void* owner, const Value& v) const;
};

struct OpDesc {
  std::string name;
  std::vector<const TypeDesc* (*)()> params;
  std::function<void(Component& self, std::span<const Value> args)> invoke;
};

struct StaticDesc {
  std::string name;
  const TypeDesc* (*type)() = nullptr;
  void* address = nullptr;
};

// Owners of fields and properties are passed as the Component for components, as the Object
// for the other engine objects (GameObject, assets).
struct TypeInfo {
  std::string name;
  const TypeInfo* base = nullptr;
  std::function<std::unique_ptr<Component>()> create;  // empty for static-only classes
  std::vector<FieldDesc> fields;
  std::vector<OpDesc> ops;
  std::vector<StaticDesc> statics;
  std::uint16_t hookMask = 0;
  // Component type test without a name lookup.
  bool (*isInstance)(const Component& c) = nullptr;

  // Own or inherited.
  const FieldDesc* FindField(std::string_view n) const;
  // With exactly that many parameters.
  const OpDesc* FindOp(std::string_view n, std::size_t arity) const;
  bool HasOp(std::string_view n) const;
  const StaticDesc* FindStatic(std::string_view n) const;
  bool IsA(const TypeInfo* other) const;
  // Every field, base class fields first.
  std::vector<const FieldDesc*> AllFields() const;
};

// ---- Type descriptions ---------------------------------------------------------------

template <class T, class = void>
struct Describe;  // specialised per kind of type below

template <class T>
const TypeDesc* TypeDescOf() {
  static const TypeDesc* desc = Describe<T>::Make();
  return desc;
}

namespace detail {
std::string WrongType(const char* expected, const Value& v);
TypeDesc* NewDesc(Kind k, std::string name);
const TypeInfo* FindTypeInfo(std::string_view name);
Component* FindComponentOn(GameObject* go, const TypeInfo* type);
Asset* FindAsset(std::string_view kind, std::string_view name);
Template* FindGlobalTemplate(std::string_view name);
}  // namespace detail

template <>
struct Describe<bool> {
  static const TypeDesc* Make() {
    auto* d = detail::NewDesc(Kind::Bool, "bool");
    d->read = [](const void* at) -> Value { return *static_cast<const bool*>(at); };
    d->write = [](void* at, const Value& v) -> std::string {
      if (auto* b = std::get_if<bool>(&v)) {
        *static_cast<bool*>(at) = *b;
        return "";
      }
      return detail::WrongType("bool", v);
    };
    return d;
  }
};

std::string WriteInt32(void* at, const Value& v);
std::string WriteFloat(void* at, const Value& v);
std::string WriteDouble(void* at, const Value& v);
std::string WriteString(void* at, const Value& v);

template <>
struct Describe<int> {
  static const TypeDesc* Make() {
    auto* d = detail::NewDesc(Kind::Int, "int");
    d->read = [](const void* at) -> Value { return static_cast<std::int64_t>(*static_cast<const int*>(at)); };
    d->write = &WriteInt32;
    return d;
  }
};

template <>
struct Describe<float> {
  static const TypeDesc* Make() {
    auto* d = detail::NewDesc(Kind::Float, "float");
    d->read = [](const void* at) -> Value { return static_cast<double>(*static_cast<const float*>(at)); };
    d->write = &WriteFloat;
    return d;
  }
};

template <>
struct Describe<double> {
  static const TypeDesc* Make() {
    auto* d = detail::NewDesc(Kind::Double, "double");
    d->read = [](const void* at) -> Value { return *static_cast<const double*>(at); };
    d->write = &WriteDouble;
    return d;
  }
};

template <>
struct Describe<std::string> {
  static const TypeDesc* Make() {
    auto* d = detail::NewDesc(Kind::String, "string");
    d->read = [](const void* at) -> Value { return *static_cast<const std::string*>(at); };
    d->write = &WriteString;
    return d;
  }
};

std::string WriteTuple(const Value& v, int minN, int maxN, float* out, int n);

template <class V, Kind K, int N>
struct DescribeFloats {
  static const TypeDesc* Make(const char* name) {
    auto* d = detail::NewDesc(K, name);
    d->read = [](const void* at) -> Value {
      const float* f = reinterpret_cast<const float*>(at);
      Tuple t;
      t.n = N;
      for (int i = 0; i < N; ++i) t.v[i] = f[i];
      return t;
    };
    d->write = [](void* at, const Value& v) -> std::string {
      return WriteTuple(v, N, N, reinterpret_cast<float*>(at), N);
    };
    return d;
  }
};

template <>
struct Describe<Vec2> {
  static const TypeDesc* Make() { return DescribeFloats<Vec2, Kind::Vec2, 2>::Make("Vector2"); }
};
template <>
struct Describe<Vec3> {
  static const TypeDesc* Make() { return DescribeFloats<Vec3, Kind::Vec3, 3>::Make("Vector3"); }
};
template <>
struct Describe<Vec4> {
  static const TypeDesc* Make() { return DescribeFloats<Vec4, Kind::Vec4, 4>::Make("Vector4"); }
};
template <>
struct Describe<Color> {
  static const TypeDesc* Make() { return DescribeFloats<Color, Kind::Color, 4>::Make("Color"); }
};
template <>
struct Describe<Rect> {
  static const TypeDesc* Make() { return DescribeFloats<Rect, Kind::Rect, 4>::Make("Rect"); }
};
// Rotations read and write as Euler degrees.
template <>
struct Describe<Quat> {
  static const TypeDesc* Make();
};

// Enumerations: filled with their member names when registered.
template <class E>
struct Describe<E, std::enable_if_t<std::is_enum_v<E>>> {
  static const TypeDesc* Make() {
    auto* d = detail::NewDesc(Kind::Enum, "enum");
    d->read = [](const void* at) -> Value {
      return static_cast<std::int64_t>(static_cast<int>(*static_cast<const E*>(at)));
    };
    d->write = [](void* at, const Value& v) -> std::string {
      int i = 0;
      std::string err = WriteInt32(&i, v);
      if (err.empty()) *static_cast<E*>(at) = static_cast<E>(i);
      return err;
    };
    return d;
  }
};

template <class T>
struct RefTraits;

template <class T>
struct Describe<Ref<T>> {
  static const TypeDesc* Make() {
    auto* d = detail::NewDesc(Kind::Ref, "");
    d->getHandle = [](const void* at) { return static_cast<const Ref<T>*>(at)->GetHandle(); };
    d->setHandle = [](void* at, Handle h) { *static_cast<Ref<T>*>(at) = Ref<T>::FromHandle(h); };
    d->read = [](const void* at) -> Value { return static_cast<const Ref<T>*>(at)->GetHandle(); };
    if constexpr (std::is_same_v<T, GameObject>) {
      d->name = "GameObject";
      d->refTarget = RefTarget::Object;
      d->assignFrom = [](void* at, GameObject* go) {
        *static_cast<Ref<GameObject>*>(at) = go;
        return true;
      };
    } else if constexpr (std::is_same_v<T, Template>) {
      d->name = "Template";
      d->refTarget = RefTarget::Template;
    } else if constexpr (std::is_base_of_v<Asset, T>) {
      d->name = T::kAssetKind;
      d->refTarget = RefTarget::Asset;
      d->targetName = T::kAssetKind;
      d->assignAsset = [](void* at, std::string_view n) {
        Asset* a = detail::FindAsset(T::kAssetKind, n);
        auto* t = dynamic_cast<T*>(a);
        if (!t) return false;
        *static_cast<Ref<T>*>(at) = t;
        return true;
      };
    } else {
      static_assert(std::is_base_of_v<Component, T>, "Ref fields hold objects, components, assets or templates");
      d->refTarget = std::is_same_v<T, Transform> ? RefTarget::Transform : RefTarget::Component;
      d->targetType = []() -> const TypeInfo* { return TypeSlot<T>::info; };
      d->assignFrom = [](void* at, GameObject* go) {
        T* c = go ? go->template GetComponent<T>() : nullptr;
        if (!c) return false;
        *static_cast<Ref<T>*>(at) = c;
        return true;
      };
    }
    return d;
  }
};

template <class E>
struct Describe<List<E>> {
  static const TypeDesc* Make() {
    auto* d = detail::NewDesc(Kind::List, "List");
    d->element = &TypeDescOf<E>;
    d->size = [](const void* at) { return static_cast<const List<E>*>(at)->size(); };
    if constexpr (std::is_same_v<E, bool>) {
      // vector<bool> packs its elements: they go by value.
      d->at = [](void*, std::size_t) -> void* { return nullptr; };
      d->readAt = [](const void* at, std::size_t i) -> Value {
        return static_cast<bool>(static_cast<const std::vector<bool>&>(*static_cast<const List<bool>*>(at))[i]);
      };
      d->writeAt = [](void* at, std::size_t i, const Value& v) -> std::string {
        bool b = false;
        if (std::string err = TypeDescOf<bool>()->write(&b, v); !err.empty()) return err;
        static_cast<std::vector<bool>&>(*static_cast<List<bool>*>(at))[i] = b;
        return "";
      };
    } else {
      d->at = [](void* at, std::size_t i) -> void* {
        return &static_cast<std::vector<E>&>(*static_cast<List<E>*>(at))[i];
      };
    }
    d->resize = [](void* at, std::size_t n) { static_cast<List<E>*>(at)->resize(n); };
    return d;
  }
};

// Shared lists read and write as lists; an element reached through the list is writable, so
// reaching it gives the list elements of its own.
template <class E>
struct Describe<SharedList<E>> {
  static const TypeDesc* Make() {
    static_assert(!std::is_same_v<E, bool>);
    auto* d = detail::NewDesc(Kind::List, "List");
    d->element = &TypeDescOf<E>;
    d->size = [](const void* at) { return static_cast<const SharedList<E>*>(at)->size(); };
    d->at = [](void* at, std::size_t i) -> void* {
      return &static_cast<std::vector<E>&>(static_cast<SharedList<E>*>(at)->Edit())[i];
    };
    d->resize = [](void* at, std::size_t n) { static_cast<SharedList<E>*>(at)->resize(n); };
    return d;
  }
};

// Plain records: described by Registry::AddRecord.
template <class R>
struct Describe<R, std::enable_if_t<std::is_class_v<R> && std::is_aggregate_v<R>>> {
  static const TypeDesc* Make() { return detail::NewDesc(Kind::Record, "record"); }
};

// ---- Builders ------------------------------------------------------------------------

namespace detail {

template <class C>
C& OwnerAs(void* owner) {
  if constexpr (std::is_base_of_v<Component, C>)
    return *static_cast<C*>(static_cast<Component*>(owner));
  else
    return *static_cast<C*>(static_cast<Object*>(owner));
}
template <class C>
const C& OwnerAs(const void* owner) {
  return OwnerAs<C>(const_cast<void*>(owner));
}

template <class T>
T ArgAs(const Value& v, const char* op) {
  T out{};
  std::string err = TypeDescOf<T>()->write(&out, v);
  if (!err.empty()) throw EngineError(std::string("argument of ") + op + ": " + err);
  return out;
}

// What a reference argument names: a handle to the object or one of its components; absent
// is none. A component is looked for on the named object.
template <class X>
X* ObjectArg(const Value& v, const char* op) {
  if (std::holds_alternative<Absent>(v)) return nullptr;
  const Handle* h = std::get_if<Handle>(&v);
  if (!h) throw EngineError(std::string("argument of ") + op + ": expected a scene object, got " + ToText(v));
  Object* o = ObjectTable::Resolve(*h);
  if (auto* x = dynamic_cast<X*>(o)) return x;
  auto* c = dynamic_cast<Component*>(o);
  GameObject* go = c ? &c->Owner() : dynamic_cast<GameObject*>(o);
  if constexpr (std::is_same_v<X, GameObject>)
    return go;
  else
    return go ? go->template GetComponent<X>() : nullptr;
}

// How an operation's parameter of type T is described and converted: plain values by their
// type, object pointers and references through a handle.
template <class T>
struct Param {
  using Desc = T;
  static T From(const Value& v, const char* op) { return ArgAs<T>(v, op); }
};
template <class X>
struct Param<X*> {
  using Desc = Ref<std::remove_const_t<X>>;
  static X* From(const Value& v, const char* op) { return ObjectArg<std::remove_const_t<X>>(v, op); }
};
template <class X>
struct Param<Ref<X>> {
  using Desc = Ref<X>;
  static Ref<X> From(const Value& v, const char* op) { return Ref<X>(ObjectArg<X>(v, op)); }
};

template <class C, class R, class... A, std::size_t... I>
void InvokeWith(C& self, R (C::*fn)(A...), std::span<const Value> args, const char* op, std::index_sequence<I...>) {
  if constexpr (std::is_same_v<R, Routine>) {
    self.StartRoutine((self.*fn)(Param<std::decay_t<A>>::From(args[I], op)...));
  } else {
    (self.*fn)(Param<std::decay_t<A>>::From(args[I], op)...);
  }
}

}  // namespace detail

template <class C>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo* info) : info_(info) {}

  template <class M>
  TypeBuilder& Field(std::string name, M C::*member, bool isPublic = true) {
    FieldDesc f;
    f.name = std::move(name);
    f.type = &TypeDescOf<M>;
    f.address = [member](void* owner) -> void* { return &(detail::OwnerAs<C>(owner).*member); };
    f.isPublic = isPublic;
    info_->fields.push_back(std::move(f));
    return *this;
  }
  // A private field: readable by the drive language, not set by scene files.
  template <class M>
  TypeBuilder& Private(std::string name, M C::*member) {
    return Field(std::move(name), member, false);
  }
  // A property: getter(const C&) returns its value, setter(C&, value) takes a new one; the scene
  // loader, the drive language and the kits all go through them.
  template <class G, class S>
  TypeBuilder& Property(std::string name, G getter, S setter, bool isPublic = true) {
    using V = std::decay_t<std::invoke_result_t<G, const C&>>;
    FieldDesc f = PropertyDesc<V>(std::move(name), getter, isPublic);
    f.set = [setter](void* owner, const Value& value) -> std::string {
      V v{};
      if (std::string err = TypeDescOf<V>()->write(&v, value); !err.empty()) return err;
      setter(detail::OwnerAs<C>(owner), v);
      return "";
    };
    info_->fields.push_back(std::move(f));
    return *this;
  }
  // A read-only property.
  template <class G>
  TypeBuilder& Property(std::string name, G getter) {
    using V = std::decay_t<std::invoke_result_t<G, const C&>>;
    info_->fields.push_back(PropertyDesc<V>(std::move(name), getter, false));
    return *this;
  }
  // A read-only indexed property: count(const C&) elements, at(const C&, i) each.
  template <class N, class A>
  TypeBuilder& Indexed(std::string name, N count, A at) {
    using V = std::decay_t<std::invoke_result_t<A, const C&, std::size_t>>;
    FieldDesc f;
    f.name = std::move(name);
    f.type = &TypeDescOf<V>;
    f.isPublic = false;
    f.count = [count](const void* owner) -> std::size_t {
      return static_cast<std::size_t>(count(detail::OwnerAs<C>(owner)));
    };
    f.getAt = [at](const void* owner, std::size_t i) -> Value {
      const V v = at(detail::OwnerAs<C>(owner), i);
      return TypeDescOf<V>()->read(&v);
    };
    info_->fields.push_back(std::move(f));
    return *this;
  }

  // Runs after the last registered field is written from outside the loader.
  TypeBuilder& AfterSet(std::function<void(C&)> fn) {
    info_->fields.back().afterSet = [fn](void* owner) { fn(detail::OwnerAs<C>(owner)); };
    return *this;
  }

  template <class R, class... A>
  TypeBuilder& Op(std::string name, R (C::*fn)(A...)) {
    OpDesc op;
    op.name = name;
    op.params = {&TypeDescOf<typename detail::Param<std::decay_t<A>>::Desc>...};
    std::string opName = name;
    op.invoke = [fn, opName](Component& self, std::span<const Value> args) {
      if (args.size() != sizeof...(A)) throw EngineError(opName + " takes " + std::to_string(sizeof...(A)) + " arguments");
      detail::InvokeWith(static_cast<C&>(self), fn, args, opName.c_str(), std::index_sequence_for<A...>{});
    };
    info_->ops.push_back(std::move(op));
    return *this;
  }

  template <class M>
  TypeBuilder& Static(std::string name, M* address) {
    info_->statics.push_back(StaticDesc{std::move(name), &TypeDescOf<M>, address});
    return *this;
  }

  TypeInfo& Info() { return *info_; }

 private:
  template <class V, class G>
  static FieldDesc PropertyDesc(std::string name, G getter, bool isPublic) {
    FieldDesc f;
    f.name = std::move(name);
    f.type = &TypeDescOf<V>;
    f.isPublic = isPublic;
    f.get = [getter](const void* owner) -> Value {
      const V v = getter(detail::OwnerAs<C>(owner));
      return TypeDescOf<V>()->read(&v);
    };
    return f;
  }
  TypeInfo* info_;
};

template <class R>
class RecordBuilder {
 public:
  explicit RecordBuilder(TypeDesc* desc) : desc_(desc) {}
  template <class M>
  RecordBuilder& Field(std::string name, M R::*member) {
    FieldDesc f;
    f.name = std::move(name);
    f.type = &TypeDescOf<M>;
    f.address = [member](void* owner) -> void* { return &(static_cast<R*>(owner)->*member); };
    desc_->fields.push_back(std::move(f));
    return *this;
  }

 private:
  TypeDesc* desc_;
};

class StaticsBuilder {
 public:
  explicit StaticsBuilder(TypeInfo* info) : info_(info) {}
  template <class M>
  StaticsBuilder& Static(std::string name, M* address) {
    info_->statics.push_back(StaticDesc{std::move(name), &TypeDescOf<M>, address});
    return *this;
  }

 private:
  TypeInfo* info_;
};

class Registry {
 public:
  static Registry& Get();

  // A component or behaviour type. Base is the nearest registered base class.
  template <class T, class Base = std::conditional_t<std::is_base_of_v<Behaviour, T>, Behaviour, Component>>
  TypeBuilder<T> Add(std::string name) {
    TypeInfo* info = NewType(name);
    info->base = TypeSlot<Base>::info;
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
      info->create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
    }
    info->hookMask = HookMaskOf<T>();
    if constexpr (std::is_same_v<T, Component>)
      info->isInstance = [](const Component&) { return true; };
    else
      info->isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    TypeSlot<T>::info = info;
    return TypeBuilder<T>(info);
  }

  // An engine object type that is no component (GameObject, an asset kind): properties only,
  // never made from a scene file's component list.
  template <class T>
  TypeBuilder<T> AddObjectType(std::string name, const TypeInfo* base = nullptr) {
    static_assert(std::is_base_of_v<Object, T> && !std::is_base_of_v<Component, T>);
    TypeInfo* info = NewType(std::move(name));
    info->base = base;
    TypeSlot<T>::info = info;
    return TypeBuilder<T>(info);
  }

  // A class of static fields only (never instantiated).
  StaticsBuilder AddStatics(std::string name) { return StaticsBuilder(NewType(std::move(name))); }

  template <class E>
  void AddEnum(std::string name, std::vector<std::pair<std::string, int>> members) {
    auto* d = const_cast<TypeDesc*>(TypeDescOf<E>());
    d->name = std::move(name);
    d->enumerators = std::move(members);
  }

  template <class R>
  RecordBuilder<R> AddRecord(std::string name) {
    auto* d = const_cast<TypeDesc*>(TypeDescOf<R>());
    d->name = std::move(name);
    d->fields.clear();
    return RecordBuilder<R>(d);
  }

  const TypeInfo* Find(std::string_view name) const;
  const std::vector<std::unique_ptr<TypeInfo>>& All() const { return types_; }

 private:
  TypeInfo* NewType(std::string name);
  std::vector<std::unique_ptr<TypeInfo>> types_;
};

// Type name of a registered component type T ("Component" when unregistered).
template <class T>
const std::string& NameOf() {
  static const std::string unregistered = "Component";
  return TypeSlot<T>::info ? TypeSlot<T>::info->name : unregistered;
}

}  // namespace rw
