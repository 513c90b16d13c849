// The level the physics and player benches cast into: a 200 x 200 floor and props of mixed
// shapes scattered over it, the same for the same generator.
#pragma once

#include <random>

#include "engine/core/World.h"
#include "platform/Physics.h"

namespace rw {

inline float Uniform(std::mt19937& rng, float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); }

// The floor counts as one of the colliders.
inline void BuildPropLevel(World& world, std::mt19937& rng, int colliders) {
  GameObject& floor = world.CreateObject("Floor");
  floor.GetTransform().SetPosition({0, -0.5f, 0});
  floor.AddComponent<BoxCollider>().size = {200, 1, 200};
  for (int i = 0; i < colliders - 1; ++i) {
    GameObject& go = world.CreateObject("Prop");
    go.GetTransform().SetPosition({Uniform(rng, -95, 95), Uniform(rng, 0, 4), Uniform(rng, -95, 95)});
    go.GetTransform().SetEulerAngles({0, Uniform(rng, 0, 360), 0});
    switch (i % 3) {
      case 0: go.AddComponent<BoxCollider>().size = {Uniform(rng, 0.5f, 4), Uniform(rng, 0.5f, 4), Uniform(rng, 0.5f, 4)}; break;
      case 1: go.AddComponent<SphereCollider>().radius = Uniform(rng, 0.3f, 2); break;
      default: go.AddComponent<CapsuleCollider>(); break;
    }
  }
}

}  // namespace rw
