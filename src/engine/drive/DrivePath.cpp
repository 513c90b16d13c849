#include "engine/drive/DrivePath.h"

#include <cctype>
#include <charconv>

#include "engine/core/World.h"
#include "engine/drive/DriveErrors.h"
#include "engine/drive/DriveLexer.h"
#include "platform/Asset.h"

namespace rw {
namespace {

using Kind_ = DriveNode::Kind;

[[noreturn]] void Bad(const std::string& m) { throw DriveBadLine(m); }
[[noreturn]] void Fail(const std::string& m) { throw DriveFailure(m); }

// Appended, not prefixed: GCC 12 at -O3 takes a prefix insert for an overlapping copy.
std::string Quote(std::string_view s) {
  std::string out(1, '"');
  out.append(s);
  out += '"';
  return out;
}

bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// An object's own members are the registered properties of GameObject.
const TypeInfo& ObjectType() { return *TypeSlot<GameObject>::info; }

bool IsObjectMember(std::string_view n) { return ObjectType().FindField(n) != nullptr; }

std::string ObjectMemberList() {
  std::string out;
  for (const FieldDesc* f : ObjectType().AllFields()) out += (out.empty() ? "" : ", ") + f->name;
  return out;
}

// A type with its own isInstance test is decided by that alone; otherwise the component's
// registered type must be the wanted one or derive from it. A component without a registered type
// then matches nothing.
bool Matches(const TypeInfo& type, const Component& c) {
  if (type.isInstance) return type.isInstance(c);
  return c.Type() && c.Type()->IsA(&type);
}

// Being testable on a component or creatable is what marks a registered type as one with instances
// in the world; Resolve relies on this to tell it from a type that offers just statics.
bool IsComponentType(const TypeInfo* t) { return t && (t->isInstance || t->create); }

DriveNode ObjectNode(GameObject* go, std::string text) {
  DriveNode n;
  n.kind = Kind_::Object;
  n.target = go;
  n.text = std::move(text);
  return n;
}

DriveNode ComponentNode(Component* c, std::string text) {
  DriveNode n;
  n.kind = Kind_::Component;
  n.target = c;
  n.text = std::move(text);
  return n;
}

DriveNode MissingNode(std::string text, std::string why) {
  DriveNode n;
  n.kind = Kind_::Missing;
  n.text = std::move(text);
  n.missing = std::move(why);
  return n;
}

// afterSet may be empty. Write calls it once the value is stored, and nodes made from this one for
// inner fields or elements carry it along.
DriveNode DataNode(void* address, const TypeDesc* type, std::function<void()> afterSet, std::string text) {
  DriveNode n;
  n.kind = Kind_::Data;
  n.address = address;
  n.type = type;
  n.afterSet = std::move(afterSet);
  n.text = std::move(text);
  return n;
}

// A member computed from engine state; T's registered conversions read and write it.
template <class T>
DriveNode Computed(std::string text, std::function<T()> get, std::function<void(const T&)> set = {}) {
  DriveNode n;
  n.kind = Kind_::Computed;
  n.text = std::move(text);
  const TypeDesc* d = TypeDescOf<T>();
  n.type = d;
  // The getter runs on each read, so the node shows the present value and not the one at the time
  // of resolving.
  n.get = [get, d]() {
    T v = get();
    return d->read(&v);
  };
  // Without a setter n.set stays empty, which Write reports as read-only.
  if (set)
    n.set = [set, d](const Value& v) -> std::string {
      T t{};
      std::string err = d->write(&t, v);
      // The engine sees the new value only when the conversion succeeded; otherwise the error text
      // goes back to Write.
      if (err.empty()) set(t);
      return err;
    };
  return n;
}

DriveNode FromObjectPtr(Object* o, const std::string& text, const TypeDesc* refType) {
  // A null object gives a Missing node instead of an error, so a script can still read it as
  // absent; only going further along the path fails.
  if (!o) return MissingNode(text, "a missing reference");
  if (auto* go = dynamic_cast<GameObject*>(o)) return ObjectNode(go, text);
  if (auto* c = dynamic_cast<Component*>(o)) return ComponentNode(c, text);
  DriveNode n;
  n.text = text;
  n.target = o;
  if (dynamic_cast<Template*>(o)) {
    n.kind = Kind_::Template;
    return n;
  }
  if (dynamic_cast<Asset*>(o)) {
    n.kind = Kind_::Asset;
    // The kind comes from the reference's declared target, and Member uses it to look up the
    // asset's fields.
    if (refType) n.assetKind = refType->targetName;
    return n;
  }
  return MissingNode(text, "not an engine object");
}

// Names of a tuple type's elements, in order.
std::vector<std::string> ElementNames(const TypeDesc* t) {
  if (!t) return {};
  // These names double as positions: Element gets the index of the matching name, so "b" of a
  // Color is element 2. A Quat answers to x, y and z here, not to w.
  switch (t->kind) {
    case Kind::Vec2: return {"x", "y"};
    case Kind::Vec3:
    case Kind::Quat: return {"x", "y", "z"};
    case Kind::Vec4: return {"x", "y", "z", "w"};
    case Kind::Color: return {"r", "g", "b", "a"};
    case Kind::Rect: return {"x", "y", "width", "height"};
    default: return {};
  }
}

// One number of a tuple, reached through its parent, which is copied into the closures. There is
// no separate address for the number, so both directions go through the parent as a whole.
DriveNode Element(const DriveNode& parent, int i, std::string text) {
  DriveNode n;
  n.kind = Kind_::Computed;
  n.text = std::move(text);
  n.type = TypeDescOf<double>();
  n.get = [parent, i]() -> Value {
    Value v = DrivePath::Read(parent);
    const Tuple* t = std::get_if<Tuple>(&v);
    if (!t || i >= t->n) return Absent{};
    return t->v[static_cast<std::size_t>(i)];
  };
  // Setting y to 5 on (1, 2, 3) reads the tuple, changes element 1 and writes back (1, 5, 3).
  // Going through Write keeps the parent's conversion, read-only check and afterSet in force; an
  // error there is thrown and not returned as text.
  n.set = [parent, i](const Value& nv) -> std::string {
    double d = 0;
    if (!AsNumber(nv, d)) return "a number expected, not " + ToText(nv);
    Value v = DrivePath::Read(parent);
    Tuple* t = std::get_if<Tuple>(&v);
    if (!t || i >= t->n) return "not a vector";
    t->v[static_cast<std::size_t>(i)] = d;
    DrivePath::Write(parent, v);
    return "";
  };
  return n;
}

std::string FieldList(const std::vector<FieldDesc>& fields) {
  std::string out;
  for (auto& f : fields) out += (out.empty() ? "" : ", ") + f.name;
  return out;
}

// A registered field or property of owner (a component, or an object as Object*).
DriveNode FieldNode(const FieldDesc& f, void* owner, const std::string& ownerName, std::string t) {
  // An indexed field has no value of its own; the node remembers the descriptor and owner until
  // Index supplies a position.
  if (f.IsIndexed()) {
    DriveNode n;
    n.kind = Kind_::Children;
    n.text = std::move(t);
    n.field = &f;
    n.owner = owner;
    return n;
  }
  if (f.IsProperty()) {
    const TypeDesc* type = f.type ? f.type() : nullptr;
    if (type && type->kind == Kind::Ref) {
      // A reference is followed at once, to the object or component it names.
      const Value v = f.get(owner);
      // A value that is no handle, or a handle that no longer resolves, both end as a Missing node
      // that names the owner and the field.
      const Handle* h = std::get_if<Handle>(&v);
      Object* o = h ? ObjectTable::Resolve(*h) : nullptr;
      if (!o) return MissingNode(t, ownerName + " has no " + f.name);
      return FromObjectPtr(o, t, type);
    }
    DriveNode n;
    n.kind = Kind_::Computed;
    n.text = std::move(t);
    n.type = type;
    // f is captured by reference and owner as a raw pointer, so the descriptor and the object must
    // both outlive the node.
    n.get = [&f, owner] { return f.get(owner); };
    if (f.set) n.set = [&f, owner](const Value& v) { return f.set(owner, v); };
    return n;
  }
  std::function<void()> after;
  // Plain fields are written straight into memory, so this hook is how the owner learns of the
  // change.
  if (f.afterSet) after = [&f, owner] { f.afterSet(owner); };
  return DataNode(f.address(owner), f.type(), std::move(after), std::move(t));
}

DriveNode ObjectMember(GameObject& go, std::string_view name, const std::string& text) {
  std::string t = text + "." + std::string(name);
  // The object goes through Object* before it becomes void*: a void* forgets its type, and
  // FieldNode's callers must hand over the same base pointer that the descriptors expect.
  if (const FieldDesc* f = ObjectType().FindField(name))
    return FieldNode(*f, static_cast<void*>(static_cast<Object*>(&go)), "object " + Quote(go.Name()), t);
  const TypeInfo* type = Registry::Get().Find(name);
  // The object's own properties win over a component type of the same name. A known type that the
  // object lacks gives a Missing node, which can be read as absent, whereas an unknown name is an
  // error in the script.
  if (IsComponentType(type)) {
    for (auto& c : go.Components())
      if (!c->IsDestroying() && Matches(*type, *c)) return ComponentNode(c.get(), t);
    return MissingNode(t, "object " + Quote(go.Name()) + " has no " + std::string(name));
  }
  Bad("object " + Quote(go.Name()) + " (" + text + ") has no member " + Quote(name) + "; members: " +
      ObjectMemberList() + ", or a component type name");
}

// Looks for the name in the component's own fields first, then passes object members and component
// type names to the owning object. A field therefore hides an object member of the same name.
DriveNode ComponentMember(Component& c, std::string_view name, const std::string& text) {
  std::string t = text + "." + std::string(name);
  // A component of a type the registry does not know still has a component's members.
  const TypeInfo* own = c.Type() ? c.Type() : TypeSlot<Component>::info;
  if (const FieldDesc* f = own->FindField(name)) return FieldNode(*f, static_cast<void*>(&c), c.TypeName(), t);
  const TypeInfo* type = Registry::Get().Find(name);
  if (IsComponentType(type) || IsObjectMember(name)) return ObjectMember(c.Owner(), name, text);
  std::string fields;
  if (c.Type())
    for (const FieldDesc* f : c.Type()->AllFields()) fields += (fields.empty() ? "" : ", ") + f->name;
  Bad(c.TypeName() + " has no field or member " + Quote(name) + (fields.empty() ? "" : "; fields: " + fields));
}

// Whether a name can follow the class name, before any instance is looked at.
bool TypeAnswers(const TypeInfo& t, std::string_view name) {
  if (t.FindField(name) || t.FindStatic(name) || IsObjectMember(name)) return true;
  return IsComponentType(Registry::Get().Find(name));
}

}  // namespace

// A component stands for the object that owns it; the other kinds give null.
GameObject* DriveNode::AsObject() const {
  if (kind == Kind::Object) return static_cast<GameObject*>(target);
  if (kind == Kind::Component) return &static_cast<Component*>(target)->Owner();
  return nullptr;
}

Component* DriveNode::AsComponent() const {
  return kind == Kind::Component ? static_cast<Component*>(target) : nullptr;
}

// Checks the form only. Text@"Time Up".lines[2] gives the class name Text, the object name Time Up
// and two segments, the name lines and the index 2. Whether any of them exists is left to Resolve.
DrivePath::Parsed DrivePath::Parse(std::string_view text) {
  Parsed p;
  p.text = std::string(text);
  std::size_t i = 0;
  const std::size_t n = text.size();
  // Reads one identifier at i and moves i behind it; an empty one throws, so callers always get at
  // least one character.
  auto ident = [&](const char* what) {
    std::size_t start = i;
    while (i < n && IsIdentChar(text[i])) ++i;
    if (i == start)
      Bad("in path " + Quote(text) + ": " + what + " expected at column " + std::to_string(start + 1));
    return std::string(text.substr(start, i - start));
  };
  p.className = ident("a class name");
  if (i < n && text[i] == '@') {
    ++i;
    p.hasObject = true;
    if (i < n && text[i] == '"') {
      std::string err;
      if (!DriveLexer::ReadQuoted(text, i, p.objectName, err)) Bad("in path " + Quote(text) + ": " + err);
    } else {
      // An unquoted object name runs up to the first '.' or '[', so a name holding either of them
      // has to be quoted.
      std::size_t start = i;
      while (i < n && text[i] != '.' && text[i] != '[') ++i;
      p.objectName = std::string(text.substr(start, i - start));
    }
    if (p.objectName.empty()) Bad("in path " + Quote(text) + ": an object name expected after '@'");
  }
  while (i < n) {
    char c = text[i];
    Segment s;
    if (c == '.') {
      ++i;
      s.name = ident("a member name");
    } else if (c == '[') {
      std::size_t close = text.find(']', i);
      if (close == std::string_view::npos) Bad("in path " + Quote(text) + ": ']' missing");
      std::string_view num = text.substr(i + 1, close - i - 1);
      auto [ptr, ec] = std::from_chars(num.data(), num.data() + num.size(), s.index);
      // The whole text between the brackets must be consumed, which refuses [], [1x] and [ 1]; a
      // number too large for the index is caught through ec. The range is checked later, in Index.
      if (num.empty() || ec != std::errc() || ptr != num.data() + num.size())
        Bad("in path " + Quote(text) + ": index " + Quote(num) + " is not an integer");
      s.isIndex = true;
      i = close + 1;
    } else {
      Bad("in path " + Quote(text) + ": unexpected '" + std::string(1, c) + "' at column " + std::to_string(i + 1));
    }
    p.rest.push_back(std::move(s));
  }
  return p;
}

namespace {

// A component whose object is being destroyed counts as gone as well, even if it is not marked
// itself.
bool Exists(const Component& c) { return !c.IsDestroying() && !c.Owner().IsDestroying(); }

}  // namespace

Component* DrivePath::FindInstance(World& world, const TypeInfo& type, const std::string* objectName) {
  // A named object's instance is taken whatever its state: the script asked for that one.
  for (Component* c : world.ComponentsInOrder(objectName != nullptr)) {
    if (!c || !Exists(*c) || !Matches(type, *c)) continue;
    // Without an object name the component must be active and enabled; with one, only the name
    // decides. The first match in the world's order wins when several fit.
    if (objectName ? c->Owner().Name() != *objectName : !c->IsActiveAndEnabled()) continue;
    return c;
  }
  return nullptr;
}

int DrivePath::CountInstances(World& world, std::string_view typeName) {
  const TypeInfo* t = Registry::Get().Find(typeName);
  // A misspelt type must throw, as a count of 0 would look like a valid answer.
  if (!IsComponentType(t)) Bad("unknown component or behaviour type " + Quote(typeName));
  int count = 0;
  for (Component* c : world.ComponentsInOrder(false))
    if (c && Exists(*c) && c->IsActiveAndEnabled() && Matches(*t, *c)) ++count;
  return count;
}

// Counts what FindInstance passes over when no object is named. Resolve uses it to explain its
// failure.
int DrivePath::CountIdle(World& world, const TypeInfo& type) {
  int count = 0;
  for (Component* c : world.ComponentsInOrder(true))
    if (c && Exists(*c) && !c->IsActiveAndEnabled() && Matches(type, *c)) ++count;
  return count;
}

DriveNode DrivePath::Resolve(World& world, const Parsed& path) {
  const TypeInfo* type = Registry::Get().Find(path.className);
  if (!type) Bad("unknown class " + Quote(path.className));
  std::size_t i = 0;
  DriveNode node;
  // Null when the path is a bare class name or goes on with an index; neither can name a static.
  const Segment* first = path.rest.empty() || path.rest[0].isIndex ? nullptr : &path.rest[0];
  // Naming an object asks for an instance, so statics are considered only without '@'. A static
  // wins over an instance field of the same name.
  const StaticDesc* st = first && !path.hasObject ? type->FindStatic(first->name) : nullptr;
  if (st) {
    node = DataNode(st->address, st->type(), {}, path.className + "." + first->name);
    // The static's name was the first segment and is used up; the loop below must not apply it
    // again.
    i = 1;
  } else {
    if (!IsComponentType(type)) {
      std::string statics;
      for (auto& s : type->statics) statics += (statics.empty() ? "" : ", ") + s.name;
      Bad(path.className + " has no static " + Quote(first ? first->name : "") + "; statics: " + statics);
    }
    // Checked before the search for an instance, so a misspelt member is reported as a bad line
    // even while no instance is live.
    if (first && !TypeAnswers(*type, first->name)) {
      std::string fields;
      for (const FieldDesc* f : type->AllFields()) fields += (fields.empty() ? "" : ", ") + f->name;
      Bad(path.className + " has no field or member " + Quote(first->name) +
          (fields.empty() ? "" : "; fields: " + fields));
    }
    Component* c = FindInstance(world, *type, path.hasObject ? &path.objectName : nullptr);
    if (!c) {
      if (path.hasObject) Fail("no " + path.className + " on an object named " + Quote(path.objectName));
      const int idle = CountIdle(world, *type);
      Fail("no live " + path.className +
           (idle > 0 ? " (" + std::to_string(idle) + " disabled or on inactive objects: name one with " +
                           path.className + "@NAME)"
                     : ""));
    }
    std::string head = path.className;
    if (path.hasObject) head += "@" + path.objectName;
    node = ComponentNode(c, head);
  }
  // Each step starts from the node before it: for Type.list[2].x the component gives the list, the
  // list its element 2, and that element its x.
  for (; i < path.rest.size(); ++i) {
    const Segment& s = path.rest[i];
    node = s.isIndex ? Index(node, s.index) : Member(node, s.name);
  }
  return node;
}

DriveNode DrivePath::Member(const DriveNode& node, std::string_view name) {
  std::string t = node.text + "." + std::string(name);
  switch (node.kind) {
    case Kind_::Missing: Fail(node.text + " is missing (" + node.missing + "), so it has no " + Quote(name));
    case Kind_::Object: return ObjectMember(*static_cast<GameObject*>(node.target), name, node.text);
    case Kind_::Component: return ComponentMember(*static_cast<Component*>(node.target), name, node.text);
    case Kind_::Children: Bad(node.text + " needs an index: " + node.text + "[0]");
    case Kind_::Asset: {
      auto* a = static_cast<Asset*>(node.target);
      const TypeInfo* kind = Registry::Get().Find(node.assetKind);
      // Falls back to the fields common to all assets when the kind is not registered, or when its
      // name belongs to a type that is tested on components.
      if (!kind || kind->isInstance) kind = TypeSlot<Asset>::info;
      if (const FieldDesc* f = kind->FindField(name))
        return FieldNode(*f, static_cast<void*>(static_cast<Object*>(a)), node.text, t);
      Bad(node.text + " (" + (node.assetKind.empty() ? "asset" : node.assetKind) + ") has no member " + Quote(name));
    }
    case Kind_::Template: {
      auto* tp = static_cast<Template*>(node.target);
      if (name == "name") return Computed<std::string>(t, [tp] { return tp->name; });
      Bad(node.text + " is a template; it has only a name");
    }
    case Kind_::Data:
    case Kind_::Computed: break;
  }
  const TypeDesc* type = node.type;
  if (node.kind == Kind_::Data && type) {
    if (type->kind == Kind::Record) {
      const FieldDesc* f = type->FindField(name);
      if (!f) Bad(node.text + " (" + type->name + ") has no field " + Quote(name) + "; fields: " + FieldList(type->fields));
      // The inner field lies inside the record, so it gets the same afterSet: changing it changes
      // the owner's field too.
      return DataNode(f->address(node.address), f->type(), node.afterSet, t);
    }
    if (type->kind == Kind::Ref) {
      // The reference is resolved now and the step is tried again on its target. A dead one
      // becomes a Missing node, for which Member fails with the reason.
      Object* o = ObjectTable::Resolve(type->getHandle(node.address));
      return Member(FromObjectPtr(o, node.text, type), name);
    }
    if (type->kind == Kind::List) {
      if (name == "Count") {
        void* at = node.address;
        // The size is asked for on each read, so a node kept for a while follows the list as it
        // grows or shrinks.
        return Computed<int>(t, [type, at] { return static_cast<int>(type->size(at)); });
      }
      Bad(node.text + " is a list: index it ([0]) or read .Count");
    }
  }
  // What remains are tuple parts, for stored and computed values alike. Types without parts, or no
  // type at all, give an empty list and fall through to the error.
  std::vector<std::string> names = ElementNames(type);
  for (std::size_t k = 0; k < names.size(); ++k)
    if (names[k] == name) return Element(node, static_cast<int>(k), t);
  Bad(node.text + (type && !type->name.empty() ? " (" + type->name + ")" : "") + " has no member " + Quote(name));
}

DriveNode DrivePath::Index(const DriveNode& node, long long index) {
  std::string t = node.text + "[" + std::to_string(index) + "]";
  if (node.kind == Kind_::Missing) Fail(node.text + " is missing (" + node.missing + ")");
  if (node.kind == Kind_::Children) {
    const FieldDesc& f = *node.field;
    const std::size_t n = f.count(node.owner);
    // The sign is tested before the cast, which would turn -1 into a huge unsigned number and make
    // the message rest on luck. An index equal to the count is already out of range.
    if (index < 0 || static_cast<std::size_t>(index) >= n)
      Fail(t + " is out of range: " + node.text + " has " + std::to_string(n) + (n == 1 ? " element" : " elements"));
    const Value v = f.getAt(node.owner, static_cast<std::size_t>(index));
    const TypeDesc* type = f.type ? f.type() : nullptr;
    if (type && type->kind == Kind::Ref) {
      const Handle* h = std::get_if<Handle>(&v);
      return FromObjectPtr(h ? ObjectTable::Resolve(*h) : nullptr, t, type);
    }
    DriveNode e;
    e.kind = Kind_::Computed;
    e.text = t;
    e.type = type;
    // The element was read once above and is kept by value, so this node does not follow later
    // changes; it has no setter and is read-only.
    e.get = [v] { return v; };
    return e;
  }
  if (node.kind != Kind_::Data || !node.type || node.type->kind != Kind::List) Bad(node.text + " is not a list");
  std::size_t size = node.type->size(node.address);
  if (index < 0 || static_cast<std::size_t>(index) >= size)
    Fail(t + " is out of range: the list has " + std::to_string(size) + " elements");
  void* at = node.type->at(node.address, static_cast<std::size_t>(index));
  if (!at && node.type->readAt) {
    // Packed elements (bool) go by value.
    const TypeDesc* list = node.type;
    void* address = node.address;
    const auto i = static_cast<std::size_t>(index);
    // Copied into the setter because Write does not call afterSet for computed nodes.
    auto after = node.afterSet;
    DriveNode e;
    e.kind = Kind_::Computed;
    e.text = t;
    e.type = list->element();
    e.get = [list, address, i] { return list->readAt(address, i); };
    if (list->writeAt)
      e.set = [list, address, i, after](const Value& v) {
        std::string err = list->writeAt(address, i, v);
        if (err.empty() && after) after();
        return err;
      };
    return e;
  }
  if (!at) Bad(node.text + ": elements of this list cannot be addressed");
  // The address points into the list's present storage, so a node for an element should not be
  // kept while the list may change.
  return DataNode(at, node.type->element(), node.afterSet, t);
}

// Missing nodes and dead references both read as Absent, so a script can test for them without an
// error. Objects, components, assets and templates read as their handle; lists and records have no
// single value and throw.
Value DrivePath::Read(const DriveNode& node) {
  switch (node.kind) {
    case Kind_::Missing: return Absent{};
    case Kind_::Object:
    case Kind_::Component:
    case Kind_::Asset:
    case Kind_::Template: return node.target->GetHandle();
    case Kind_::Children: Bad(node.text + " needs an index: child[0]");
    case Kind_::Computed: return node.get();
    case Kind_::Data: break;
  }
  const TypeDesc* type = node.type;
  if (type->kind == Kind::Ref) {
    Handle h = type->getHandle(node.address);
    if (!ObjectTable::Resolve(h)) return Absent{};
    return h;
  }
  if (type->kind == Kind::List) Bad(node.text + " is a list: index it ([0]) or read .Count");
  if (type->kind == Kind::Record)
    Bad(node.text + " is a record (" + type->name + "): name one of its fields: " + FieldList(type->fields));
  if (!type->read) Bad(node.text + " cannot be read");
  return type->read(node.address);
}

// The name must match exactly, case included. When it returns false, out is left as it was.
bool DrivePath::EnumValue(const TypeDesc* type, std::string_view name, std::int64_t& out) {
  if (!type || type->kind != Kind::Enum) return false;
  for (auto& [n, v] : type->enumerators)
    if (n == name) {
      out = v;
      return true;
    }
  return false;
}

namespace {

// Accepts what a script can say for each kind of reference: a name for assets and templates, a
// path's handle for all kinds, and Absent to clear it. A value that does not fit throws before the
// reference is set here.
void WriteRef(const DriveNode& node, const Value& v) {
  const TypeDesc* d = node.type;
  if (std::holds_alternative<Absent>(v)) {
    d->setHandle(node.address, {});
    return;
  }
  const std::string what = d->name.empty() ? "reference" : d->name;
  switch (d->refTarget) {
    case RefTarget::Asset: {
      std::string name;
      if (auto* s = std::get_if<std::string>(&v)) {
        name = *s;
      } else if (auto* h = std::get_if<Handle>(&v); h && dynamic_cast<Asset*>(ObjectTable::Resolve(*h))) {
        // An asset given by handle is assigned through its name, the same way as one given as
        // text.
        name = static_cast<Asset*>(ObjectTable::Resolve(*h))->name;
      } else {
        Bad(node.text + " takes an asset name, not " + ToText(v));
      }
      if (!d->assignAsset || !d->assignAsset(node.address, name)) Bad("no " + what + " asset named " + Quote(name));
      return;
    }
    case RefTarget::Template: {
      Template* t = nullptr;
      if (auto* s = std::get_if<std::string>(&v)) {
        t = detail::FindGlobalTemplate(*s);
        if (!t) Bad("no template named " + Quote(*s));
      } else if (auto* h = std::get_if<Handle>(&v)) {
        // A handle to something else, or a dead one, leaves t null and ends in the message below.
        t = dynamic_cast<Template*>(ObjectTable::Resolve(*h));
      }
      if (!t) Bad(node.text + " takes a template name, not " + ToText(v));
      d->setHandle(node.address, t->GetHandle());
      return;
    }
    case RefTarget::Object:
    case RefTarget::Transform:
    case RefTarget::Component: break;
  }
  const Handle* h = std::get_if<Handle>(&v);
  if (!h) Bad(node.text + " takes an object or component (a path), not " + ToText(v));
  Object* o = ObjectTable::Resolve(*h);
  if (!o) Fail("the value for " + node.text + " is a missing reference");
  auto* c = dynamic_cast<Component*>(o);
  // A component is reduced to its object, since assignFrom works from the object.
  GameObject* go = c ? &c->Owner() : dynamic_cast<GameObject*>(o);
  if (!go) Bad(node.text + " takes an object or component, not " + ToText(v));
  // A component that already fits is stored as it is. Going through its object could pick another
  // one when the object holds two of that type.
  if (c && d->refTarget == RefTarget::Component && d->targetType) {
    const TypeInfo* target = d->targetType();
    if (target && Matches(*target, *c)) {
      d->setHandle(node.address, c->GetHandle());
      return;
    }
  }
  if (!d->assignFrom || !d->assignFrom(node.address, go))
    Bad("object " + Quote(go->Name()) + " has no " + (d->targetName.empty() ? what : d->targetName));
}

}  // namespace

// Computed nodes finish inside their setter; stored data is converted and written in place. Errors
// are thrown before the end of the function, so afterSet runs only after a successful write.
void DrivePath::Write(const DriveNode& node, const Value& v) {
  switch (node.kind) {
    case Kind_::Missing: Fail(node.text + " is missing (" + node.missing + ")");
    case Kind_::Computed: {
      if (!node.set) Bad(node.text + " is read-only");
      std::string err = node.set(v);
      if (!err.empty()) Bad(node.text + ": " + err);
      return;
    }
    case Kind_::Data: break;
    default: Bad(node.text + " is an object; set one of its members");
  }
  const TypeDesc* type = node.type;
  if (type->kind == Kind::List || type->kind == Kind::Record)
    Bad(node.text + " is a " + (type->kind == Kind::List ? "list" : "record") + "; set one of its elements");
  if (type->kind == Kind::Ref) {
    WriteRef(node, v);
  } else {
    Value value = v;
    std::int64_t e = 0;
    // A known enumerator name is swapped for its number. Other text is passed on unchanged, and
    // the type's own write decides whether to take it.
    if (auto* s = std::get_if<std::string>(&v); s && EnumValue(type, *s, e)) value = e;
    if (!type->write) Bad(node.text + " cannot be set");
    std::string err = type->write(node.address, value);
    if (!err.empty()) Bad(node.text + ": " + err);
  }
  if (node.afterSet) node.afterSet();
}

}  // namespace rw
