#pragma once
// The game's seeded random generators, so that headless runs repeat exactly for a seed. There
// are two streams: gameplay (the default, Random's own functions), for anything that changes
// what happens; cosmetic (Random::Cosmetic()), for effects and sounds, so that how often an
// effect draws never changes a replay.
#include <cstdint>
#include <random>

namespace rw {

class RandomStream {
 public:
  explicit RandomStream(std::uint64_t seed = 0) : engine_(seed) {}
  void Seed(std::uint64_t seed) { engine_.seed(seed); }
  // Uniform over a, a + 1, ..., b - 1; a when a equals b; when b < a, over b + 1 .. a.
  int Range(int a, int b);
  // Uniform float in [a, b] (order of a and b does not matter).
  float Range(float a, float b);
  // Uniform float in [0, 1].
  float Value();
  bool Bool();

 private:
  std::uint64_t Below(std::uint64_t n);
  std::mt19937_64 engine_;
};

class Random {
 public:
  // Seeds both streams; the cosmetic one from a value of its own derived from the seed.
  static void Seed(std::uint64_t seed);
  static RandomStream& Gameplay();
  static RandomStream& Cosmetic();

  // The gameplay stream.
  static int Range(int a, int b) { return Gameplay().Range(a, b); }
  static float Range(float a, float b) { return Gameplay().Range(a, b); }
  static float Value() { return Gameplay().Value(); }
  static bool Bool() { return Gameplay().Bool(); }
};

}  // namespace rw
