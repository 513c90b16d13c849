#pragma once
// Defined results for what C++ leaves undefined: signed overflow saturates, NaN converts to 0,
// out-of-range floats saturate, integer division or modulo by zero gives 0.
#include <cstdint>

namespace rw::num {

// Float to int, truncating toward zero. NaN gives 0; values beyond the range saturate.
std::int32_t TruncToInt(double v);
// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4). NaN 0, saturating.
std::int32_t RoundToInt(double v);
// Nearest value with halves to even, as a double (no range limit). NaN stays NaN.
double RoundHalfEven(double v);
std::int32_t FloorToInt(double v);
std::int32_t CeilToInt(double v);

std::int32_t Add(std::int32_t a, std::int32_t b);  // saturating
std::int32_t Sub(std::int32_t a, std::int32_t b);  // saturating
std::int32_t Mul(std::int32_t a, std::int32_t b);  // saturating
// Truncating division; by zero gives 0; INT32_MIN / -1 saturates to INT32_MAX.
std::int32_t Div(std::int32_t a, std::int32_t b);
// Remainder with the sign of the dividend (as C++ %); by zero gives 0; INT32_MIN % -1 is 0.
std::int32_t Mod(std::int32_t a, std::int32_t b);
// 64-bit to 32-bit, saturating.
std::int32_t Clamp32(std::int64_t v);

}  // namespace rw::num
