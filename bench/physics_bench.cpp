// Ray casts against a level of 500 colliders, and 1,000 character-controller moves a frame.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "PropLevel.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "platform/Physics.h"
#include "progress/RegisterGameTypes.h"

namespace rw {
namespace {

// A 200 x 200 floor with 500 boxes, spheres and capsules scattered over it, some stacked.
struct Level {
  World world;
  PhysicsSystem& physics = world.Install<PhysicsSystem>();
  std::mt19937 rng{7};

  float Uniform(float a, float b) { return rw::Uniform(rng, a, b); }

  explicit Level(int colliders = 500) {
    RegisterAllTypes();
    BuildPropLevel(world, rng, colliders);
    world.Frame();
  }
};

void BM_RaycastDown(benchmark::State& state) {
  Level level;
  std::vector<Vec3> origins;
  for (int i = 0; i < 4096; ++i) origins.push_back({level.Uniform(-100, 100), 50, level.Uniform(-100, 100)});
  std::size_t i = 0;
  int hits = 0;
  RaycastHit hit;
  for (auto _ : state) {
    hits += Physics::Raycast(origins[i++ & 4095], {0, -1, 0}, hit);
    benchmark::DoNotOptimize(hit);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["hit_rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaycastDown);

// Shots across the level at head height, 100 units long.
void BM_RaycastAcross(benchmark::State& state) {
  Level level;
  struct Shot {
    Vec3 from, dir;
  };
  std::vector<Shot> shots;
  for (int i = 0; i < 4096; ++i) {
    float a = level.Uniform(0, 6.2832f);
    shots.push_back({{level.Uniform(-90, 90), 1.6f, level.Uniform(-90, 90)}, {std::cos(a), 0, std::sin(a)}});
  }
  std::size_t i = 0;
  RaycastHit hit;
  for (auto _ : state) {
    const Shot& s = shots[i++ & 4095];
    benchmark::DoNotOptimize(Physics::Raycast(s.from, s.dir, hit, 100));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RaycastAcross);

void BM_RaycastAll(benchmark::State& state) {
  Level level;
  std::size_t i = 0;
  for (auto _ : state) {
    float x = -90 + static_cast<float>(i++ % 180);
    benchmark::DoNotOptimize(Physics::RaycastAll({x, 1, -100}, {0, 0, 1}, 200));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RaycastAll);

// 1,000 controllers walking on the level, each moved once a frame with gravity.
struct Walkers : Level {
  std::vector<CharacterController*> controllers;
  std::vector<Vec3> headings;
  Walkers() : Level(500) {
    for (int i = 0; i < 1000; ++i) {
      GameObject& go = world.CreateObject("Walker");
      go.GetTransform().SetPosition({Uniform(-95, 95), 0.1f, Uniform(-95, 95)});
      auto& cc = go.AddComponent<CharacterController>();
      cc.center = {0, 1, 0};
      controllers.push_back(&cc);
      float a = Uniform(0, 6.2832f);
      headings.push_back(Vec3(std::cos(a), 0, std::sin(a)) * (3.0f / 60.0f));
    }
    world.Frame();
  }
  void MoveAll() {
    for (std::size_t i = 0; i < controllers.size(); ++i)
      controllers[i]->Move(headings[i] + Vec3(0, controllers[i]->IsGrounded() ? -0.01f : -0.15f, 0));
  }
};

void BM_ControllerMoves1000(benchmark::State& state) {
  Walkers w;
  for (auto _ : state) w.MoveAll();
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ControllerMoves1000)->Unit(benchmark::kMillisecond);

// The same with the frame's physics step (trigger and contact gathering over 1,500 colliders).
void BM_ControllerFrame1000(benchmark::State& state) {
  Walkers w;
  for (auto _ : state) {
    w.MoveAll();
    w.world.Frame();
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ControllerFrame1000)->Unit(benchmark::kMillisecond);

// A frame of a level of 2,000 static boxes with nothing moving: the cost of keeping the
// physics world in step with transforms that did not change.
void BM_StaticSync2000(benchmark::State& state) {
  RegisterAllTypes();
  World world;
  world.Install<PhysicsSystem>();
  std::mt19937 rng{3};
  auto uniform = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
  for (int i = 0; i < 2000; ++i) {
    GameObject& go = world.CreateObject("Box");
    go.GetTransform().SetPosition({uniform(-200, 200), uniform(0, 4), uniform(-200, 200)});
    go.AddComponent<BoxCollider>().size = {1, 1, 1};
  }
  world.Frame();
  for (auto _ : state) world.Frame();
}
BENCHMARK(BM_StaticSync2000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rw

BENCHMARK_MAIN();
