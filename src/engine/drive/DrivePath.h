#pragma once
// Paths of the drive language over the type registry: `Class.field[2].member`,
// `Class@"Object Name".field`, statics (`GlobalScripts.CurrLevelIndex`), object members
// (the registered properties of GameObject: active, position, child[i], parent, ...; or a
// component type name) and vector members (x, y, z).
// Names that do not exist throw DriveBadLine; a missing instance, object or reference, or an
// index out of range, throws DriveFailure.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Reflect.h"
#include "platform/Value.h"

namespace rw {

class World;

// One step of a resolved path: an engine object, or a value that can be read and maybe set.
struct DriveNode {
  enum class Kind { Object, Component, Asset, Template, Data, Computed, Children, Missing };
  Kind kind = Kind::Missing;
  std::string text;  // the path up to here, for messages

  Object* target = nullptr;  // Object, Component, Asset, Template
  std::string assetKind;     // Asset

  // Data: a registered field, static, list element or record member in memory.
  void* address = nullptr;
  const TypeDesc* type = nullptr;  // also set on Computed nodes that hold a known type
  std::function<void()> afterSet;  // the owning field's afterSet, bound to its component

  // Computed: engine members and vector elements.
  std::function<Value()> get;
  std::function<std::string(const Value&)> set;  // empty: read-only

  std::string missing;  // Missing: why ("reference to a destroyed object")

  // Children: an indexed property (child) of its owner, which needs an index.
  const FieldDesc* field = nullptr;
  void* owner = nullptr;

  GameObject* AsObject() const;
  Component* AsComponent() const;
};

class DrivePath {
 public:
  struct Segment {
    bool isIndex = false;
    std::string name;
    long long index = 0;
  };
  struct Parsed {
    std::string text;
    std::string className;
    bool hasObject = false;
    std::string objectName;  // after '@'
    std::vector<Segment> rest;
  };

  // Throws DriveBadLine on a malformed path.
  static Parsed Parse(std::string_view text);
  static DriveNode Resolve(World& world, const Parsed& path);
  static DriveNode Resolve(World& world, std::string_view text) { return Resolve(world, Parse(text)); }

  // Live: enabled, on an object active in the hierarchy, and not being destroyed.
  // The first live instance of type in creation order, or the first instance on the object
  // named objectName, live or not; nullptr when there is none.
  static Component* FindInstance(World& world, const TypeInfo& type, const std::string* objectName);
  // Live instances of a component or behaviour type; throws DriveBadLine for an unknown type.
  static int CountInstances(World& world, std::string_view typeName);
  // Instances of type that exist but are not live (disabled, or on an inactive object).
  static int CountIdle(World& world, const TypeInfo& type);

  static DriveNode Member(const DriveNode& node, std::string_view name);
  static DriveNode Index(const DriveNode& node, long long index);

  // References read as the handle, or absent when missing. Lists and records throw
  // DriveBadLine; a missing node reads as absent.
  static Value Read(const DriveNode& node);
  // Converts and stores v, then runs the field's afterSet. Throws DriveBadLine on a value of
  // the wrong type or a read-only member.
  static void Write(const DriveNode& node, const Value& v);
  // An enumerator's value when type is an enumeration that has that member name.
  static bool EnumValue(const TypeDesc* type, std::string_view name, std::int64_t& out);
};

}  // namespace rw
