#pragma once
// A dynamically typed value: what buttons pass as an argument, what the drive language reads
// and writes, what scene fields convert through.
#include <array>
#include <cstdint>
#include <string>
#include <variant>

#include "platform/Ref.h"

namespace rw {

// Vectors, colours and rectangles: two to four numbers.
struct Tuple {
  int n = 0;
  std::array<double, 4> v{};
  bool operator==(const Tuple&) const = default;
};

struct Absent {
  bool operator==(const Absent&) const = default;
};

using Value = std::variant<Absent, bool, std::int64_t, double, std::string, Tuple, Handle>;

// A readable form: absent, true, 3, 0.5, "text", (1, 2, 3), or the object's name.
std::string ToText(const Value& v);
// Equality for the drive language: numbers compare across int and float.
bool ValuesEqual(const Value& a, const Value& b);
// Within tolerance, element by element for tuples.
bool ValuesNear(const Value& a, const Value& b, double tolerance);
// Number of int or float, else false.
bool AsNumber(const Value& v, double& out);

}  // namespace rw
