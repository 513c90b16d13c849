/*
 * Runs the operations that a UI event lists by name, on components of each call's target object.
 * InvokeUiCalls finds the component and operation through the registry at the time of the event,
 * converts the argument and hands over to the world. CheckUiCalls looks for naming mistakes ahead
 * of that, without needing the targets. Problems are logged with the place Where builds, and the
 * remaining calls still go on.
 */
#include <cerrno>
#include <cstdlib>

#include "engine/core/World.h"
#include "platform/Log.h"
#include "platform/UI.h"

namespace rw {

namespace {

// A text argument takes the type of the parameter it is given to.
Value Converted(const Value& v, const TypeDesc* param) {
  auto* s = std::get_if<std::string>(&v);
  if (!s || !param) return v;
  const char* begin = s->c_str();
  char* end = nullptr;
  // strtoll reports overflow through errno but never clears it, so an old error would reject a
  // good number. The end checks turn away empty text and trailing characters such as "3px"; text
  // that doesn't convert is passed on as it is.
  errno = 0;
  switch (param->kind) {
    case Kind::Int: {
      long long i = std::strtoll(begin, &end, 10);
      if (end != begin && *end == '\0' && errno == 0) return static_cast<std::int64_t>(i);
      return v;
    }
    case Kind::Float:
    case Kind::Double: {
      double d = std::strtod(begin, &end);
      if (end != begin && *end == '\0') return d;
      return v;
    }
    case Kind::Bool:
      if (*s == "true") return true;
      if (*s == "false") return false;
      return v;
    default: return v;
  }
}

std::string Where(const Component& source, std::string_view listName, std::size_t i) {
  // Gives places such as "Slider on 'Volume': onValueChanged[0]".
  std::string obj = source.IsDestroying() ? "destroyed object" : source.Owner().Name();
  return source.TypeName() + " on '" + obj + "': " + std::string(listName) + "[" + std::to_string(i) + "]";
}

}  // namespace

void InvokeUiCalls(const List<UiCall>& calls, const Component& source, std::string_view listName, const Value& value) {
  World* world = World::CurrentOrNull();
  if (!world) return;
  // The calls may change the list (or destroy its owner), so walk a copy.
  const std::vector<UiCall> copy(calls.begin(), calls.end());
  for (std::size_t i = 0; i < copy.size(); ++i) {
    const UiCall& call = copy[i];
    GameObject* go = call.target.Get();
    if (!go) {
      Log::Diagnostic(Where(source, listName, i) + ": the target object is missing");
      continue;
    }
    std::vector<std::size_t> arities;
    if (call.arg.Present()) {
      // A fixed argument replaces the event's value and needs an operation with one parameter.
      // Otherwise the form without parameters is tried first, then the one that takes the event's
      // value, if there is one.
      arities = {1};
    } else {
      arities = {0};
      if (!std::holds_alternative<Absent>(value)) arities.push_back(1);
    }
    Component* target = nullptr;
    const OpDesc* op = nullptr;
    for (auto& c : go->Components()) {
      if (c->IsDestroying() || !c->Type()) continue;
      if (!call.type.empty() && c->TypeName() != call.type) {
        const TypeInfo* wanted = Registry::Get().Find(call.type);
        // A named type also matches components of types derived from it.
        if (!wanted || !c->Type()->IsA(wanted)) continue;
      }
      for (std::size_t a : arities) {
        if ((op = c->Type()->FindOp(call.op, a))) break;
      }
      if (op) {
        target = c.get();
        break;
      }
      // With a type named, the first live match decides, even if it lacks the operation. Without
      // one, the search goes on through the object's components.
      if (!call.type.empty()) break;
    }
    if (!target) {
      std::string what = call.type.empty() ? "no component of '" + go->Name() + "'"
                                            : "'" + go->Name() + "' has no " + call.type + " that";
      Log::Diagnostic(Where(source, listName, i) + ": " + what + " has the operation '" + call.op + "'" +
                      (call.arg.Present() ? " taking an argument" : ""));
      continue;
    }
    std::vector<Value> args;
    // An operation without parameters drops the event's value.
    if (op->params.size() == 1) args.push_back(Converted(call.arg.Present() ? call.arg.value : value, op->params[0]()));
    world->CallOperation(*target, call.op, args);
  }
}

void CheckUiCalls(const List<UiCall>& calls, const Component& source, std::string_view listName) {
  for (std::size_t i = 0; i < calls.size(); ++i) {
    const UiCall& call = calls[i];
    if (call.op.empty()) {
      Log::Diagnostic(Where(source, listName, i) + ": no operation named");
      continue;
    }
    // Without a type, the component is known only when the call runs, so there is nothing to check
    // yet.
    if (call.type.empty()) continue;
    const TypeInfo* type = Registry::Get().Find(call.type);
    if (!type)
      Log::Diagnostic(Where(source, listName, i) + ": no type named '" + call.type + "'");
    else if (!type->HasOp(call.op))
      Log::Diagnostic(Where(source, listName, i) + ": " + call.type + " has no operation '" + call.op + "'");
  }
}

}  // namespace rw
