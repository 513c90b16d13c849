#pragma once
// Members the drive language reads on engine types that are not plain registered fields: an
// audio clip's `plays`, an image's `alpha`. The engine folder that owns the type registers them.
#include <functional>
#include <string>
#include <string_view>

#include "platform/Ref.h"
#include "platform/Value.h"

namespace rw {

class DriveMembers {
 public:
  using Getter = std::function<Value(Object& self)>;
  // Returns an error text, or "" when the value was taken.
  using Setter = std::function<std::string(Object& self, const Value& v)>;

  struct Member {
    Getter get;
    Setter set;  // empty: read-only
  };

  // typeName is a registered component type name (its subtypes answer too), an asset kind, or
  // "GameObject". A second registration of the same member replaces the first.
  static void Register(std::string typeName, std::string member, Getter get, Setter set = {});
  static const Member* Find(std::string_view typeName, std::string_view member);
};

}  // namespace rw
