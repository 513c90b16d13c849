/*
 * Builds staged game objects from JSON descriptions. BuildDocument and BuildInstance both lead to
 * BuildObject, which lays a template down first if one is named, then applies the description's
 * own keys, components and children over it. Each component value passes through SetField to
 * SetProperty or SetValue, and Write stores the plain ones. Mistakes are recorded by Error and
 * building goes on, so one run can report many. References by "#id" are queued in a Scope:
 * Instantiate resolves its own, while those of a document wait for Finish, which must therefore
 * come after BuildDocument.
 */
#include "engine/scene/SceneBuilder.h"

#include <cfloat>
#include <cmath>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>

#include "engine/core/World.h"
#include "engine/scene/JsonErrors.h"
#include "platform/Asset.h"
#include "platform/UI.h"

namespace rw {

using nlohmann::json;

namespace {

// BuildObject reports a key outside this set as an error, so a new key has to be added here as
// well as read there.
const std::set<std::string, std::less<>> kObjectKeys = {"id",       "name",     "tag",   "layer",      "active",
                                                        "position", "rotation", "scale", "components", "children",
                                                        "template"};
const std::set<std::string, std::less<>> kComponentKeys = {"type", "enabled", "fields"};

// "Canvas" and "Button" give "Canvas/Button"; an empty parent gives the segment alone, with no
// leading slash.
std::string JoinPath(const std::string& parent, const std::string& segment) {
  return parent.empty() ? segment : parent + "/" + segment;
}

// Used for messages about references: a descriptor without a name of its own is shown by the type
// it points to, then by the target's name.
std::string TypeNameOf(const TypeDesc* d) {
  if (!d->name.empty()) return d->name;
  if (d->targetType && d->targetType()) return d->targetType()->name;
  if (!d->targetName.empty()) return d->targetName;
  return "component";
}

// Unsigned values are tested first because is_number_integer is true for them too, and a huge one
// read as signed could turn negative and slip through the range check. 3 and 3.0 pass; 3.5 and
// 2147483648 do not.
bool ToInt32(const json& v, std::int64_t& out) {
  if (v.is_number_unsigned()) {
    auto u = v.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return false;
    out = static_cast<std::int64_t>(u);
    return true;
  }
  if (v.is_number_integer()) {
    auto i = v.get<std::int64_t>();
    if (i < std::numeric_limits<std::int32_t>::min() || i > std::numeric_limits<std::int32_t>::max()) return false;
    out = i;
    return true;
  }
  if (v.is_number_float()) {
    double d = v.get<double>();
    // A float counts when it names an integer exactly; range checked before the cast.
    if (!std::isfinite(d) || d != std::trunc(d) || d < std::numeric_limits<std::int32_t>::min() ||
        d > std::numeric_limits<std::int32_t>::max())
      return false;
    out = static_cast<std::int64_t>(d);
    return true;
  }
  return false;
}

// Numbers stored as float must fit one, or the later cast is undefined.
bool ToFloat(const json& v, double& out) {
  if (!v.is_number()) return false;
  out = v.get<double>();
  // 1e39 is a finite double but lies above FLT_MAX, about 3.4e38, so it is refused. out has been
  // written by then, so it counts only when the result is true.
  return std::isfinite(out) && std::fabs(out) <= FLT_MAX;
}

// The length is checked before out is touched, but a bad element stops the loop halfway, leaving
// out partly filled. Callers use the tuple only after a true result.
bool ToTuple(const json& v, int minN, int maxN, Tuple& out) {
  if (!v.is_array() || static_cast<int>(v.size()) < minN || static_cast<int>(v.size()) > maxN) return false;
  out.n = static_cast<int>(v.size());
  for (int i = 0; i < out.n; ++i)
    if (!ToFloat(v[static_cast<std::size_t>(i)], out.v[static_cast<std::size_t>(i)])) return false;
  return true;
}

std::string Expected(std::string_view what, const json& v) {
  return "expected " + std::string(what) + ", got " + ShowJson(v);
}

}  // namespace

// Only records the mistake; whether to go on is up to the caller. The count rises even for a
// message already listed, so a repeat still makes Finish return false.
void SceneBuilder::Error(const Where& where, std::string message) {
  LoadError e{where.file, where.path, where.component, where.field, std::move(message)};
  ++errorCount_;
  // A template's own mistakes would otherwise repeat once per instance.
  if (reported_.insert(e.ToString()).second) errors_.push_back(std::move(e));
}

// A missing or non-array "objects" builds nothing and adds no error here. Pending references copy
// the texts they need for messages, so doc need not outlive this call for Finish to work.
void SceneBuilder::BuildDocument(const SceneDoc& doc, const TemplateList* locals) {
  Context ctx{&doc.file, locals, &documentScope_};
  auto objects = doc.root.find("objects");
  if (objects == doc.root.end() || !objects->is_array()) return;
  for (const json& desc : *objects) BuildObject(desc, ctx, "", nullptr, nullptr);
}

// No call to Finish is needed for the references inside the template, since Instantiate resolves
// them before it returns. Finish still tells whether errors were reported.
GameObject* SceneBuilder::BuildInstance(const Template& t) { return Instantiate(t, nullptr); }

bool SceneBuilder::Finish() {
  // Resolving can report unknown ids, so it has to run before the count is read.
  Resolve(documentScope_);
  return errorCount_ == 0;
}

// Every object is made here, and one without a parent is listed in roots_. An instance placed
// under a parent is therefore reached through that parent and not through Roots().
GameObject& SceneBuilder::NewObject(const std::string& name, Transform* parent) {
  GameObject& go = world_.NewStaged(name);
  if (parent)
    world_.SetParent(go.GetTransform(), parent, false);
  else
    roots_.push_back(&go);
  return go;
}

// Local templates come first, so a local one hides a shared one of the same name. Inside a
// template the locals are its siblings, not those of the document using it.
const Template* SceneBuilder::FindTemplate(const Context& ctx, const std::string& name) const {
  if (ctx.locals)
    for (const Template* t : *ctx.locals)
      if (t->name == name) return t;
  return SceneLoader::FindShared(name);
}

// Each instance gets a fresh scope, so two instances of one template can both hold the id "door"
// without a clash. The path starts again at the template's root, which gives the same mistake the
// same text in every instance and lets Error drop the repeat.
GameObject* SceneBuilder::Instantiate(const Template& t, Transform* parent) {
  Where where{t.file, t.name, "", ""};
  if (!t.data) {
    Error(where, "template \"" + t.name + "\" has no description");
    return nullptr;
  }
  Scope scope;
  Context ctx{&t.file, t.data->siblings.get(), &scope};
  // The template stays on this stack while its description is built, so that BuildObject can
  // detect recursion and measure the nesting depth.
  building_.push_back(&t);
  GameObject* go = BuildObject(t.data->object, ctx, "", parent, &t.name);
  building_.pop_back();
  // Everything the template's ids can name exists now; overrides may replace lists after this.
  Resolve(scope);
  return go;
}

// Returns nullptr only when desc is not an object; any other mistake is reported and still leaves
// an object. The template has to be built before the other keys are read, because those keys
// override what it set.
GameObject* SceneBuilder::BuildObject(const json& desc, const Context& ctx, const std::string& parentPath,
                                      Transform* parent, const std::string* rootName) {
  Where where{*ctx.file, parentPath, "", ""};
  if (!desc.is_object()) {
    Error(where, Expected("an object description", desc));
    return nullptr;
  }
  auto nameIt = desc.find("name");
  auto idIt = desc.find("id");
  auto tIt = desc.find("template");
  const bool named = nameIt != desc.end() && nameIt->is_string();
  // The segment names this object in error paths: its name, else its id, else the name of the
  // template being built, else the template it uses. If none is there, the finished object's name
  // is taken further down.
  std::string segment;
  if (named)
    segment = nameIt->get<std::string>();
  else if (idIt != desc.end() && idIt->is_string())
    segment = idIt->get<std::string>();
  else if (rootName)
    segment = *rootName;
  else if (tIt != desc.end() && tIt->is_string())
    segment = tIt->get<std::string>();

  GameObject* go = nullptr;
  bool fromTemplate = false;
  if (tIt != desc.end()) {
    where.path = JoinPath(parentPath, segment);
    where.field = "template";
    if (!tIt->is_string()) {
      Error(where, Expected("a template name", *tIt));
    } else if (const Template* t = FindTemplate(ctx, tIt->get<std::string>()); !t) {
      Error(where, "unknown template \"" + tIt->get<std::string>() + "\"");
    } else if (std::find(building_.begin(), building_.end(), t) != building_.end()) {
      // If A uses B and B uses A, the stack holds A and B when A is asked for again, and the
      // message reads "template recursion: A -> B -> A".
      std::string chain;
      for (const Template* b : building_) chain += b->name + " -> ";
      Error(where, "template recursion: " + chain + t->name);
    } else if (static_cast<int>(building_.size()) >= kMaxTemplateDepth) {
      // The test runs before the push in Instantiate, so 32 templates can be open at once and a
      // 33rd is refused.
      Error(where, "templates nested deeper than " + std::to_string(kMaxTemplateDepth));
    } else {
      go = Instantiate(*t, parent);
      fromTemplate = go != nullptr;
    }
  }
  // A failed template still leaves an object, so its overrides and children get checked too.
  if (!go) go = &NewObject(rootName ? *rootName : "GameObject", parent);
  // A template made from another is still named after itself.
  if (rootName && !named) go->SetName(*rootName);
  if (segment.empty()) segment = go->Name();
  const std::string path = JoinPath(parentPath, segment);
  where = Where{*ctx.file, path, "", ""};

  for (const auto& [key, value] : desc.items()) {
    if (!kObjectKeys.contains(key)) Error(where, "unknown key \"" + key + "\"");
  }

  // Makes a copy of the location with the key filled in, leaving where itself free of a field for
  // later messages.
  auto field = [&](const char* name) {
    Where w = where;
    w.field = name;
    return w;
  };
  // The id goes into the scope of the description that wrote it. An id on an instance thus names
  // the instance's root for the outer description, while ids inside the template stay hidden from
  // it. With a duplicate the first object keeps the id.
  if (idIt != desc.end()) {
    if (!idIt->is_string() || idIt->get<std::string>().empty()) {
      Error(field("id"), Expected("an id text", *idIt));
    } else if (!ctx.scope->ids.emplace(idIt->get<std::string>(), go).second) {
      Error(field("id"), "duplicate id \"" + idIt->get<std::string>() + "\"");
    }
  }
  if (nameIt != desc.end()) {
    if (nameIt->is_string())
      go->SetName(nameIt->get<std::string>());
    else
      Error(field("name"), Expected("a text", *nameIt));
  }
  if (auto it = desc.find("tag"); it != desc.end()) {
    if (it->is_string())
      go->SetTag(it->get<std::string>());
    else
      Error(field("tag"), Expected("a text", *it));
  }
  if (auto it = desc.find("layer"); it != desc.end()) {
    std::int64_t layer = 0;
    if (ToInt32(*it, layer))
      go->SetLayer(static_cast<int>(layer));
    else
      Error(field("layer"), Expected("a 32-bit integer", *it));
  }
  if (auto it = desc.find("active"); it != desc.end()) {
    if (it->is_boolean())
      go->SetActive(it->get<bool>());
    else
      Error(field("active"), Expected("true or false", *it));
  }
  Transform& tr = go->GetTransform();
  // Shared by the three reads below. Each setter runs only if its own read succeeded, so a bad
  // "rotation" cannot pass on the position left in v.
  Vec3 v;
  if (auto it = desc.find("position"); it != desc.end() && ReadVec3(*it, v, field("position"))) tr.SetLocalPosition(v);
  if (auto it = desc.find("rotation"); it != desc.end() && ReadVec3(*it, v, field("rotation")))
    tr.SetLocalRotation(math::FromEuler(v));
  if (auto it = desc.find("scale"); it != desc.end() && ReadVec3(*it, v, field("scale"))) tr.SetLocalScale(v);

  if (auto it = desc.find("components"); it != desc.end()) {
    if (!it->is_array()) {
      Error(field("components"), Expected("an array of components", *it));
    } else {
      // An instance's listed components first override the template's of the same type, in order.
      std::vector<Component*> inherited;
      // This list is taken before any entry is applied, so a component added by one entry is never
      // matched by the next. The transform is left out because ApplyComponent reaches it directly.
      if (fromTemplate)
        for (const auto& c : go->Components())
          if (c.get() != &tr) inherited.push_back(c.get());
      // Marks which inherited components an entry has claimed. If the template has two components
      // of type A and the instance lists three, the first two entries override them in order and
      // the third adds a new one.
      std::vector<bool> used(inherited.size(), false);
      for (const json& c : *it) ApplyComponent(*go, c, ctx, path, inherited, used);
    }
  }
  // Each entry makes a new object under this one. Children that came from the template are not
  // matched by name or id, so they cannot be overridden here.
  if (auto it = desc.find("children"); it != desc.end()) {
    if (!it->is_array()) {
      Error(field("children"), Expected("an array of object descriptions", *it));
    } else {
      for (const json& child : *it) BuildObject(child, ctx, path, &tr, nullptr);
    }
  }
  return go;
}

bool SceneBuilder::ReadVec3(const json& v, Vec3& out, const Where& where) {
  Tuple t;
  if (!ToTuple(v, 3, 3, t)) {
    Error(where, Expected("[x, y, z]", v));
    return false;
  }
  // The casts stay in range because ToTuple has already refused numbers beyond FLT_MAX.
  out = Vec3(static_cast<float>(t.v[0]), static_cast<float>(t.v[1]), static_cast<float>(t.v[2]));
  return true;
}

// Picks the component an entry is meant for, then sets its values. A missing or unknown type ends
// the entry, whereas an unknown key is reported and the rest is still applied.
void SceneBuilder::ApplyComponent(GameObject& go, const json& desc, const Context& ctx, const std::string& path,
                                  const std::vector<Component*>& inherited, std::vector<bool>& used) {
  Where where{*ctx.file, path, "", ""};
  if (!desc.is_object()) {
    Error(where, Expected("a component object", desc));
    return;
  }
  auto typeIt = desc.find("type");
  if (typeIt == desc.end() || !typeIt->is_string()) {
    where.field = "type";
    Error(where, typeIt == desc.end() ? "component without a \"type\"" : Expected("a type name", *typeIt));
    return;
  }
  const std::string typeName = typeIt->get<std::string>();
  where.component = typeName;
  for (const auto& [key, value] : desc.items())
    if (!kComponentKeys.contains(key)) Error(where, "unknown key \"" + key + "\"");

  const TypeInfo* info = Registry::Get().Find(typeName);
  if (!info) {
    Error(where, "unknown component type \"" + typeName + "\"");
    return;
  }
  Component* c = nullptr;
  // An entry for the transform edits the one the object already has, whether or not a template was
  // used, and never stages another.
  if (info == TypeSlot<Transform>::info) {
    c = &go.GetTransform();
  } else {
    // Takes the first unclaimed component of exactly this type; a component of a derived type does
    // not match.
    for (std::size_t i = 0; i < inherited.size() && !c; ++i) {
      if (!used[i] && inherited[i]->Type() == info) {
        used[i] = true;
        c = inherited[i];
      }
    }
    if (!c) {
      // A type can be registered without being a component; having no create function is what
      // tells it apart.
      if (!info->create) {
        Error(where, typeName + " is not a component type");
        return;
      }
      c = world_.StageComponent(go, *info);
      if (!c) {
        Error(where, "cannot add a " + typeName);
        return;
      }
    }
  }

  if (auto it = desc.find("enabled"); it != desc.end()) {
    Where w = where;
    w.field = "enabled";
    // Every component reads as enabled or not; only a behaviour's flag can be set.
    if (const FieldDesc* f = info->FindField("enabled"); f && f->isPublic)
      SetField(c, *f, *it, ctx, w);
    else
      Error(w, typeName + " has no enabled flag");
  }
  if (auto it = desc.find("fields"); it != desc.end()) {
    if (!it->is_object()) {
      Where w = where;
      w.field = "fields";
      Error(w, Expected("an object of fields", *it));
      return;
    }
    for (const auto& [name, value] : it->items()) {
      // A fresh copy for each field keeps one field's name out of the next one's message. A bad
      // field does not stop those after it.
      Where w = where;
      w.field = name;
      const FieldDesc* f = info->FindField(name);
      if (!f)
        Error(w, "unknown field \"" + name + "\"");
      else
        SetField(c, *f, value, ctx, w);
    }
  }
}

// Properties with a setter go through it, so that its checks and effects take place; everything
// else is written straight to the member's address. A field that offers neither way is reported.
void SceneBuilder::SetField(void* owner, const FieldDesc& f, const json& v, const Context& ctx, Where where) {
  if (!f.isPublic) {
    Error(where, "field " + f.name + " is not settable");
    return;
  }
  const TypeDesc* type = f.type ? f.type() : nullptr;
  if (f.IsProperty() && f.set && type) {
    SetProperty(owner, f, *type, v, ctx, where);
    return;
  }
  void* at = f.address ? f.address(owner) : nullptr;
  if (!at || !type) {
    Error(where, "field " + f.name + " is not settable");
    return;
  }
  SetValue(at, type, v, ctx, where);
}

// A property takes the file's value through its setter: the value is read into a scratch of
// the property's type first, with the same checks and messages as a field.
void SceneBuilder::SetProperty(void* owner, const FieldDesc& f, const TypeDesc& type, const json& v, const Context& ctx,
                               const Where& where) {
  bool b = false;
  int i = 0;
  float fl = 0;
  double d = 0;
  std::string s;
  // Shared by the vector kinds below, which need at most four numbers.
  float tuple[4] = {0, 0, 0, 0};
  void* scratch = nullptr;
  switch (type.kind) {
    case Kind::Bool: scratch = &b; break;
    case Kind::Int: scratch = &i; break;
    case Kind::Float: scratch = &fl; break;
    case Kind::Double: scratch = &d; break;
    case Kind::String: scratch = &s; break;
    case Kind::Vec2:
    case Kind::Vec3:
    case Kind::Vec4:
    case Kind::Color:
    case Kind::Rect: scratch = tuple; break;
    // Lists, records, references, enums, quaternions and Any have no scratch here, so a property
    // of such a kind is refused before its setter is called.
    default: Error(where, "property " + f.name + " cannot be set from a file"); return;
  }
  const std::size_t before = errors_.size();
  SetValue(scratch, &type, v, ctx, where);
  if (errors_.size() != before) return;
  // The setter takes a Value, so the scratch is read back into one. A non-empty text from the
  // setter is its reason for refusing and becomes the error.
  if (std::string err = f.set(owner, type.read(scratch)); !err.empty()) Error(where, err);
}

// The last step for plain values: a descriptor without a write function marks a type files cannot
// set, and a non-empty text from write is reported at the field's location.
void SceneBuilder::Write(void* at, const TypeDesc* type, const Value& value, const Where& where) {
  if (!type->write) {
    Error(where, "a " + type->name + " cannot be set from a file");
    return;
  }
  if (std::string err = type->write(at, value); !err.empty()) Error(where, err);
}

// Each case checks the JSON's shape before writing, so a plain field given the wrong kind of value
// keeps what it held. Lists and records call back into SetValue or SetField for their parts, and
// there the good parts are stored even if others fail.
void SceneBuilder::SetValue(void* at, const TypeDesc* type, const json& v, const Context& ctx, const Where& where) {
  switch (type->kind) {
    case Kind::Bool:
      if (v.is_boolean())
        Write(at, type, v.get<bool>(), where);
      else
        Error(where, Expected("true or false", v));
      return;
    case Kind::Int: {
      std::int64_t i = 0;
      if (ToInt32(v, i))
        Write(at, type, i, where);
      else
        Error(where, Expected("a 32-bit integer", v));
      return;
    }
    case Kind::Float: {
      double d = 0;
      if (ToFloat(v, d))
        Write(at, type, d, where);
      else
        Error(where, Expected("a number", v));
      return;
    }
    // There is no FLT_MAX limit here: 1e39 is refused for a Float but accepted for a Double.
    case Kind::Double:
      if (v.is_number())
        Write(at, type, v.get<double>(), where);
      else
        Error(where, Expected("a number", v));
      return;
    case Kind::String:
      if (v.is_string())
        Write(at, type, v.get<std::string>(), where);
      else
        Error(where, Expected("a text", v));
      return;
    // The file's own type decides what is stored. Integers are tested before numbers in general,
    // since is_number is true for both: 1 is kept as an integer and 1.0 as a double. Arrays and
    // objects are refused.
    case Kind::Any:
      if (v.is_null())
        Write(at, type, Absent{}, where);
      else if (v.is_boolean())
        Write(at, type, v.get<bool>(), where);
      else if (v.is_number_integer())
        Write(at, type, v.get<std::int64_t>(), where);
      else if (v.is_number())
        Write(at, type, v.get<double>(), where);
      else if (v.is_string())
        Write(at, type, v.get<std::string>(), where);
      else
        Error(where, Expected("a number, true, false or a text", v));
      return;
    case Kind::Vec2:
    case Kind::Vec3:
    case Kind::Vec4:
    case Kind::Rect: {
      static const char* shapes[] = {"[x, y]", "[x, y, z]", "[x, y, z, w]", "[x, y, width, height]"};
      int n = type->kind == Kind::Vec2 ? 2 : type->kind == Kind::Vec3 ? 3 : 4;
      // n - 2 maps 2, 3 and 4 numbers to the first three shapes. A Rect also has four, so it needs
      // its own choice to be described by width and height.
      const char* shape = type->kind == Kind::Rect ? shapes[3] : shapes[n - 2];
      Tuple t;
      if (ToTuple(v, n, n, t))
        Write(at, type, t, where);
      else
        Error(where, Expected(shape, v));
      return;
    }
    case Kind::Color: {
      Tuple t;
      if (!ToTuple(v, 3, 4, t)) {
        Error(where, Expected("[r, g, b] or [r, g, b, a]", v));
        return;
      }
      // The range is checked before anything is written, so [255, 0, 0] is an error and the old
      // colour stays.
      for (int i = 0; i < t.n; ++i) {
        if (t.v[static_cast<std::size_t>(i)] < 0 || t.v[static_cast<std::size_t>(i)] > 1) {
          Error(where, "colour components go from 0 to 1, got " + ShowJson(v));
          return;
        }
      }
      // Without an alpha the colour is opaque: [1, 0, 0] is written as [1, 0, 0, 1].
      if (t.n == 3) {
        t.n = 4;
        t.v[3] = 1;
      }
      Write(at, type, t, where);
      return;
    }
    // The three angles are handed to the type's write function as they are. A quaternion written
    // as four numbers is refused.
    case Kind::Quat: {
      Tuple t;
      if (ToTuple(v, 3, 3, t))
        Write(at, type, t, where);
      else
        Error(where, Expected("Euler degrees [x, y, z]", v));
      return;
    }
    // A member can be given by its exact name, case included, or by its number. The number has to
    // belong to a member: with members 1 and 2 only, 3 is refused even though it is their sum.
    case Kind::Enum: {
      if (v.is_string()) {
        const std::string s = v.get<std::string>();
        for (const auto& [name, value] : type->enumerators) {
          if (name == s) {
            Write(at, type, static_cast<std::int64_t>(value), where);
            return;
          }
        }
        // The message lists the members, so a misspelt name can be corrected from it.
        std::string members;
        for (const auto& [name, value] : type->enumerators) members += (members.empty() ? "" : ", ") + name;
        Error(where, "\"" + s + "\" is not a member of " + type->name + " (" + members + ")");
        return;
      }
      std::int64_t i = 0;
      if (!ToInt32(v, i)) {
        Error(where, Expected("a member name of " + type->name, v));
        return;
      }
      for (const auto& [name, value] : type->enumerators) {
        if (value == i) {
          Write(at, type, i, where);
          return;
        }
      }
      Error(where, std::to_string(i) + " is not a member of " + type->name);
      return;
    }
    case Kind::Ref:
      SetRef(at, type, v, ctx, where);
      return;
    case Kind::List: {
      if (!v.is_array()) {
        Error(where, Expected("an array", v));
        return;
      }
      const TypeDesc* element = type->element ? type->element() : nullptr;
      if (!element || !type->resize || !type->at) {
        Error(where, "this list cannot be set from a file");
        return;
      }
      // The file's list replaces the old length, and [] empties it. The full size is set before
      // any element is read, because a "#id" element leaves its address in the scope and growing
      // the list later could move it.
      type->resize(at, v.size());
      for (std::size_t i = 0; i < v.size(); ++i) {
        void* e = type->at(at, i);
        if (!e && type->writeAt && element->kind == Kind::Bool) {
          // Packed elements are read into a scratch and stored by value.
          bool scratch = false;
          Where w = where;
          w.field += "[" + std::to_string(i) + "]";
          const std::size_t before = errors_.size();
          SetValue(&scratch, element, v[i], ctx, w);
          if (errors_.size() == before)
            if (std::string err = type->writeAt(at, i, scratch); !err.empty()) Error(w, err);
          continue;
        }
        if (!e) {
          Error(where, "lists of " + element->name + " cannot be set from a file");
          return;
        }
        Where w = where;
        w.field += "[" + std::to_string(i) + "]";
        SetValue(e, element, v[i], ctx, w);
      }
      return;
    }
    case Kind::Record: {
      if (!v.is_object()) {
        Error(where, Expected("an object of " + type->name + " fields", v));
        return;
      }
      for (const auto& [name, value] : v.items()) {
        Where w = where;
        // The location grows with the nesting: a field "waves", its element 2 and that element's
        // "count" give "waves[2].count". Fields the object does not mention keep their values.
        w.field += "." + name;
        if (const FieldDesc* f = type->FindField(name))
          SetField(at, *f, value, ctx, w);
        else
          Error(w, "unknown field \"" + name + "\" of " + type->name);
      }
      // Runs after the loop because the check compares several fields of the entry with each
      // other, and they can come in any order.
      if (strict_ && type == TypeDescOf<UiCall>()) CheckUiCall(at, where);
      return;
    }
  }
}

// Null clears the reference at once, and templates and assets are looked up at once too. Only
// "#id" has to wait, since the object it names may come later in the description.
void SceneBuilder::SetRef(void* at, const TypeDesc* type, const json& v, const Context& ctx, const Where& where) {
  if (v.is_null()) {
    if (type->setHandle) type->setHandle(at, Handle{});
    return;
  }
  // Anything but a text becomes an empty string, which fails the prefix checks below, so a number
  // gets the same message as a text without its sign.
  const std::string s = v.is_string() ? v.get<std::string>() : std::string();
  switch (type->refTarget) {
    case RefTarget::Object:
    case RefTarget::Transform:
    case RefTarget::Component:
      // The length check refuses a lone "#", which names no id.
      if (s.size() < 2 || s[0] != '#') {
        Error(where, Expected("\"#id\" or null", v));
        return;
      }
      // The field's address is kept, so the field must stay where it is until the scope is
      // resolved.
      ctx.scope->refs.push_back(PendingRef{at, type, s.substr(1), where});
      return;
    case RefTarget::Template: {
      if (s.size() < 2 || s[0] != '$') {
        Error(where, Expected("\"$TemplateName\" or null", v));
        return;
      }
      const Template* t = FindTemplate(ctx, s.substr(1));
      if (!t)
        Error(where, "unknown template \"" + s.substr(1) + "\"");
      else if (type->setHandle)
        type->setHandle(at, t->GetHandle());
      return;
    }
    case RefTarget::Asset:
      if (!v.is_string()) {
        Error(where, Expected("an asset name or null", v));
        return;
      }
      if (!type->assignAsset || !type->assignAsset(at, s)) {
        Error(where, "unknown asset \"" + s + "\" of kind " + TypeNameOf(type));
      } else if (strict_) {
        // The name has been assigned by now; this only adds an error when the library reports the
        // asset as missing.
        if (std::string why = AssetLibrary::Missing(type->targetName, s); !why.empty())
          Error(where, "unknown asset \"" + s + "\" of kind " + TypeNameOf(type) + ": " + why);
      }
      return;
  }
}

// at must point to a UiCall, since the cast cannot check it; SetValue compares the descriptor
// before calling.
void SceneBuilder::CheckUiCall(const void* at, const Where& where) {
  const UiCall& call = *static_cast<const UiCall*>(at);
  if (call.op.empty()) {
    Error(where, "names no operation (\"op\")");
    return;
  }
  // Without a type the target's first component that has the operation is called: only the
  // target, known when the scene runs, can tell.
  if (call.type.empty()) return;
  // Each test relies on the one before, so an entry gets one message at most: the type must exist,
  // then have the operation, then offer a form with one argument if the entry gives one.
  const TypeInfo* type = Registry::Get().Find(call.type);
  if (!type)
    Error(where, "no type named \"" + call.type + "\"");
  else if (!type->HasOp(call.op))
    Error(where, call.type + " has no operation \"" + call.op + "\"");
  else if (call.arg.Present() && !type->FindOp(call.op, 1))
    Error(where, call.type + "." + call.op + " takes no argument, but the entry gives one");
}

// Needs every object of the scope to exist already. An unknown id is reported and skipped, so the
// other references are still set.
void SceneBuilder::Resolve(Scope& scope) {
  for (const PendingRef& r : scope.refs) {
    auto it = scope.ids.find(r.id);
    if (it == scope.ids.end()) {
      Error(r.where, "unknown id \"#" + r.id + "\"");
      continue;
    }
    GameObject* go = it->second;
    switch (r.type->refTarget) {
      case RefTarget::Transform:
        // The transform may not sit in the component list, so take it directly.
        if (r.type->setHandle) r.type->setHandle(r.at, go->GetTransform().GetHandle());
        break;
      // Objects and components end up here, the only other kinds SetRef queues. A false result
      // from assignFrom means the object has nothing of the wanted type to offer.
      default:
        if (!r.type->assignFrom || !r.type->assignFrom(r.at, go))
          Error(r.where, "object #" + r.id + " has no " + TypeNameOf(r.type));
        break;
    }
  }
  // The stored addresses have served their purpose; emptying the list keeps a later call from
  // writing through them again.
  scope.refs.clear();
}

}  // namespace rw
