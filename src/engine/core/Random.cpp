#include "platform/Random.h"

#include <algorithm>
#include <limits>
#include <random>

namespace rw {
namespace {

// mt19937_64's output is fixed by the standard; the distributions below are ours because the
// standard library's are implementation-defined and would break replay across platforms.
std::mt19937_64& Engine() {
  static std::mt19937_64 engine(0);
  return engine;
}

// Uniform over 0 .. n - 1 for n >= 1, by rejecting the short last block of 2^64 so no value is
// favoured.
std::uint64_t Below(std::uint64_t n) {
  const std::uint64_t threshold = (0 - n) % n;  // 2^64 mod n
  std::uint64_t x;
  do {
    x = Engine()();
  } while (x < threshold);
  return x % n;
}

}  // namespace

void Random::Seed(std::uint64_t seed) { Engine().seed(seed); }

int Random::Range(int a, int b) {
  if (a == b) return a;
  const std::int64_t low = a < b ? std::int64_t{a} : std::int64_t{b} + 1;
  const std::int64_t span = a < b ? std::int64_t{b} - a : std::int64_t{a} - b;
  return static_cast<int>(low + static_cast<std::int64_t>(Below(static_cast<std::uint64_t>(span))));
}

float Random::Value() {
  // 24 bits fill a float's significand; dividing by 2^24 - 1 reaches both 0 and 1 exactly.
  const std::uint64_t bits = Engine()() >> 40;
  return static_cast<float>(static_cast<double>(bits) / 16777215.0);
}

float Random::Range(float a, float b) {
  const float low = std::min(a, b);
  const float high = std::max(a, b);
  const double t = Value();
  // In double so that the span of two extreme floats cannot overflow; clamped because rounding
  // may step just past the ends.
  const double v = static_cast<double>(low) + (static_cast<double>(high) - low) * t;
  return static_cast<float>(std::clamp(v, static_cast<double>(low), static_cast<double>(high)));
}

bool Random::Bool() { return (Engine()() >> 63) != 0; }

}  // namespace rw
