// The player's whole frame (motor, gun handling, 200 hit-scan rays a frame) against a level of
// 500 colliders, in the same run as the same 200 rays cast bare.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "PropLevel.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "platform/Physics.h"
#include "platform/Player.h"
#include "platform/Random.h"
#include "platform/Render.h"
#include "platform/Shooting.h"
#include "progress/RegisterGameTypes.h"

namespace rw {
namespace {

constexpr int kRays = 200;

// A 200 x 200 floor with 500 boxes, spheres and capsules, and a player in the middle of it.
struct Range {
  World world;
  PhysicsSystem& physics = world.Install<PhysicsSystem>();
  std::mt19937 rng{7};
  FirstPersonMotor* motor = nullptr;
  GunHandling* handling = nullptr;
  Gun* gun = nullptr;

  float Uniform(float a, float b) { return rw::Uniform(rng, a, b); }

  Range() {
    RegisterAllTypes();
    BuildPropLevel(world, rng, 500);
    GameObject& player = world.CreateObject("Player");
    player.SetTag("Player");
    player.GetTransform().SetPosition({0, 1, 0});
    player.AddComponent<CharacterController>().height = 1.8f;
    GameObject& cam = world.CreateObject("MainCamera");
    cam.SetTag("MainCamera");
    cam.GetTransform().SetParent(&player.GetTransform(), false);
    cam.GetTransform().SetLocalPosition({0, 0.65f, 0});
    Camera& camera = cam.AddComponent<Camera>();
    motor = &player.AddComponent<FirstPersonMotor>();
    motor->head = &cam.GetTransform();
    handling = &player.AddComponent<GunHandling>();
    handling->view = &camera;
    GameObject& weapon = world.CreateObject("Gun");
    weapon.GetTransform().SetParent(&cam.GetTransform(), false);
    gun = &weapon.AddComponent<Gun>();
    gun->pellets = kRays;
    gun->spread = 25;  // the pellets fan out over the level
    gun->fireRate = 0;
    gun->range = 200;
    gun->recoil = 0;
    gun->recoilYaw = 0;
    handling->SetGun(gun);
    world.Frame();
  }
};

// The 200 rays of a frame, cast bare from the player's eye over the same fan.
void BM_BareRays200(benchmark::State& state) {
  Range range;
  Vec3 eye{0, 1.65f, 0};
  std::vector<Vec3> dirs;
  for (int i = 0; i < 4096; ++i) {
    float a = range.Uniform(0, 6.2832f), b = range.Uniform(-0.4f, 0.1f);
    dirs.push_back(glm::normalize(Vec3{std::cos(a), b, std::sin(a)}));
  }
  std::size_t i = 0;
  RaycastHit hit;
  for (auto _ : state) {
    for (int r = 0; r < kRays; ++r) benchmark::DoNotOptimize(Physics::Raycast(eye, dirs[i++ & 4095], hit, 200));
  }
  state.SetItemsProcessed(state.iterations() * kRays);
}
BENCHMARK(BM_BareRays200)->Unit(benchmark::kMicrosecond);

// One engine frame of the player walking, turning and firing 200 hit-scan rays.
void BM_PlayerFrame200Rays(benchmark::State& state) {
  Range range;
  int frame = 0;
  for (auto _ : state) {
    range.gun->magazine = 1000;
    range.gun->cooldown = 0;
    range.motor->Move({std::sin(frame * 0.05f), 0, 1});
    range.motor->SetAim({0.5f, std::sin(frame * 0.1f) * 0.2f});
    range.handling->Shoot();
    range.world.Frame();
    ++frame;
  }
  state.SetItemsProcessed(state.iterations() * kRays);
  state.counters["hits_per_frame"] = static_cast<double>(range.gun->hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PlayerFrame200Rays)->Unit(benchmark::kMicrosecond);

// The same frame without a shot: the motor, the controller move and the engine's own frame.
void BM_PlayerFrameNoShot(benchmark::State& state) {
  Range range;
  int frame = 0;
  for (auto _ : state) {
    range.motor->Move({std::sin(frame * 0.05f), 0, 1});
    range.motor->SetAim({0.5f, 0});
    range.world.Frame();
    ++frame;
  }
}
BENCHMARK(BM_PlayerFrameNoShot)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rw

BENCHMARK_MAIN();
