#pragma once
// Number-to-text formats that the game's texts and log lines use. They follow the behaviour of
// the phone runtime the game was made for: a float is first cut to 7 significant digits (a
// double to 15), then rounded to the digits asked for with halves away from zero; texts use a
// '.' decimal point and ',' groups. Whole-number rounding in arithmetic is a different rule
// (halves to even) and lives in Numeric.h.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace rw {

class Format {
 public:
  // Decimal integer: "-42".
  static std::string Int(std::int64_t v);
  // Fixed decimals ("{0:0.0}" is Fixed(v, 1), "{0:0.}" is Fixed(v, 0)). NaN gives "NaN",
  // infinities "Infinity" / "-Infinity"; a value that rounds to zero keeps no minus sign.
  static std::string Fixed(float v, int decimals);
  static std::string Fixed(double v, int decimals);
  template <class I, class = std::enable_if_t<std::is_integral_v<I>>>
  static std::string Fixed(I v, int decimals) {
    return Fixed(static_cast<double>(v), decimals);
  }
  // Percent ("P0" is Percent(v, 0)): v times 100 with that many decimals, grouped, then "%".
  // 0.456 gives "46%".
  static std::string Percent(float v, int decimals = 0);
  static std::string Percent(double v, int decimals);
  // The general text of a float, as its ToString() writes it: up to 7 significant digits,
  // no trailing zeros, exponent form below 1e-5 or from 1e7 ("1E+07").
  static std::string Float(float v);
  static std::string Double(double v);  // the same with 15 digits
  // "True" or "False", as log lines of the game write booleans.
  static std::string Bool(bool v);

  // A composite format: "{0:0.0} ms ({1:0.} fps)". Items: {i}, {i:0}, {i:0.}, {i:0.00...},
  // {i:P}, {i:Pn}, {i:D}, {i:F}, {i:Fn}, {i:N}, {i:Nn}. "{{" and "}}" are literal braces.
  // A bad pattern or an index without an argument writes the item as it stands.
  using Arg = std::variant<std::int64_t, float, double, std::string, bool>;
  static std::string Compose(std::string_view pattern, std::initializer_list<Arg> args);
};

}  // namespace rw
