#include "platform/Random.h"

#include <algorithm>
#include <limits>

namespace rw {

// mt19937_64's output is fixed by the standard; the distributions below are ours because the
// standard library's are implementation-defined and would break replay across platforms.

// Uniform over 0 .. n - 1 for n >= 1, by rejecting the short last block of 2^64 so no value is
// favoured.
std::uint64_t RandomStream::Below(std::uint64_t n) {
  const std::uint64_t threshold = (0 - n) % n;  // 2^64 mod n
  std::uint64_t x;
  do {
    x = engine_();
  } while (x < threshold);
  return x % n;
}

int RandomStream::Range(int a, int b) {
  if (a == b) return a;
  const std::int64_t low = a < b ? std::int64_t{a} : std::int64_t{b} + 1;
  const std::int64_t span = a < b ? std::int64_t{b} - a : std::int64_t{a} - b;
  return static_cast<int>(low + static_cast<std::int64_t>(Below(static_cast<std::uint64_t>(span))));
}

float RandomStream::Value() {
  // 24 bits fill a float's significand; dividing by 2^24 - 1 reaches both 0 and 1 exactly.
  const std::uint64_t bits = engine_() >> 40;
  return static_cast<float>(static_cast<double>(bits) / 16777215.0);
}

float RandomStream::Range(float a, float b) {
  const float low = std::min(a, b);
  const float high = std::max(a, b);
  const double t = Value();
  // In double so that the span of two extreme floats cannot overflow; clamped because rounding
  // may step just past the ends.
  const double v = static_cast<double>(low) + (static_cast<double>(high) - low) * t;
  return static_cast<float>(std::clamp(v, static_cast<double>(low), static_cast<double>(high)));
}

bool RandomStream::Bool() { return (engine_() >> 63) != 0; }

namespace {
// A fixed odd constant keeps the cosmetic stream apart from the gameplay one for every seed.
constexpr std::uint64_t kCosmeticSalt = 0x9E3779B97F4A7C15ull;
}  // namespace

RandomStream& Random::Gameplay() {
  static RandomStream stream(0);
  return stream;
}

RandomStream& Random::Cosmetic() {
  static RandomStream stream(kCosmeticSalt);
  return stream;
}

void Random::Seed(std::uint64_t seed) {
  Gameplay().Seed(seed);
  Cosmetic().Seed(seed ^ kCosmeticSalt);
}

}  // namespace rw
