#pragma once
// The one seeded random generator of the game; every draw goes through it so that headless
// runs repeat exactly for a seed.
#include <cstdint>

namespace rw {

class Random {
 public:
  static void Seed(std::uint64_t seed);
  // Uniform over a, a + 1, ..., b - 1; a when a equals b; when b < a, over b + 1 .. a.
  static int Range(int a, int b);
  // Uniform float in [a, b] (order of a and b does not matter).
  static float Range(float a, float b);
  // Uniform float in [0, 1].
  static float Value();
  static bool Bool();
};

}  // namespace rw
