#pragma once
// How a UI call's optional argument is described to the registry. Scene files give it as a
// text for now ("arg": "3"), since the loader reads scalar fields by their declared kind; the
// drive language and code may store any scalar.
#include "platform/Reflect.h"
#include "platform/UI.h"

namespace rw {

template <>
struct Describe<UiArg> {
  static const TypeDesc* Make() {
    auto* d = detail::NewDesc(Kind::Any, "UiArg");
    d->read = [](const void* at) -> Value { return static_cast<const UiArg*>(at)->value; };
    d->write = [](void* at, const Value& v) -> std::string {
      if (std::holds_alternative<Tuple>(v) || std::holds_alternative<Handle>(v))
        return detail::WrongType("an int, a float, a bool or a text", v);
      static_cast<UiArg*>(at)->value = v;
      return "";
    };
    return d;
  }
};

}  // namespace rw
