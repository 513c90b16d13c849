#include "platform/Numeric.h"

#include <cmath>
#include <limits>

namespace rw::num {
namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

}  // namespace

std::int32_t TruncToInt(double v) {
  if (std::isnan(v)) return 0;
  // Both bounds are exact doubles; anything strictly between truncates into the int32 range.
  if (v <= -2147483649.0) return kMin;
  if (v >= 2147483648.0) return kMax;
  return static_cast<std::int32_t>(v);
}

double RoundHalfEven(double v) {
  if (!std::isfinite(v)) return v;
  // On the magnitude, so that the fraction is exact (Sterbenz) and the sign is put back last:
  // -0.4 gives -0, as the FPU's own rounding would.
  const double magnitude = std::fabs(v);
  double r = std::floor(magnitude);
  const double fraction = magnitude - r;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(r, 2.0) == 1.0)) r += 1.0;
  return std::copysign(r, v);
}

std::int32_t RoundToInt(double v) { return TruncToInt(RoundHalfEven(v)); }

std::int32_t FloorToInt(double v) { return TruncToInt(std::floor(v)); }

std::int32_t CeilToInt(double v) { return TruncToInt(std::ceil(v)); }

std::int32_t Clamp32(std::int64_t v) {
  if (v < kMin) return kMin;
  if (v > kMax) return kMax;
  return static_cast<std::int32_t>(v);
}

std::int32_t Add(std::int32_t a, std::int32_t b) { return Clamp32(std::int64_t{a} + b); }

std::int32_t Sub(std::int32_t a, std::int32_t b) { return Clamp32(std::int64_t{a} - b); }

std::int32_t Mul(std::int32_t a, std::int32_t b) { return Clamp32(std::int64_t{a} * b); }

std::int32_t Div(std::int32_t a, std::int32_t b) {
  if (b == 0) return 0;
  if (a == kMin && b == -1) return kMax;
  return a / b;
}

std::int32_t Mod(std::int32_t a, std::int32_t b) {
  if (b == 0 || b == -1) return 0;  // -1 always divides; INT32_MIN % -1 would trap
  return a % b;
}

}  // namespace rw::num
