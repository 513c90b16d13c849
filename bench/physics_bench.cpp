// Ray casts against a level of 500 colliders, 1,000 character-controller moves a frame, and
// what Bullet alone costs for the full engine frame's bodies.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "PropLevel.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/StepWorld.h"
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

// The floor under the full engine frame of core_bench: its 2,000 still boxes and 200 spheres in
// flight (no gravity, no contact), stepped by Bullet with no engine around it, alternating with
// the world's own frame over 20,000 idle behaviours. `floor_ratio` is the full frame's ratio if
// the engine added nothing but this step. Arguments: the world (0 Bullet's own, 1 the engine's
// world that keeps still colliders out of its object list) and the body shape (0 the sphere
// itself, 1 the sphere inside a one-child compound). Each pass of the step is timed on its own.
class Idle : public Behaviour {
 public:
  int count = 0;
  void OnFrame() override { ++count; }
};

using Clock = std::chrono::steady_clock;

template <class Base>
class TimedWorld final : public Base {
 public:
  using Base::Base;
  enum Pass { kPredict, kCollide, kIslands, kSolve, kIntegrate, kSleep, kPasses };
  double ns[kPasses] = {};

 protected:
  template <class Fn>
  void Time(Pass p, Fn fn) {
    const auto t0 = Clock::now();
    fn();
    ns[p] += std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
  }
  void predictUnconstraintMotion(btScalar dt) override { Time(kPredict, [&] { Base::predictUnconstraintMotion(dt); }); }
  void performDiscreteCollisionDetection() override { Time(kCollide, [&] { Base::performDiscreteCollisionDetection(); }); }
  void calculateSimulationIslands() override { Time(kIslands, [&] { Base::calculateSimulationIslands(); }); }
  void solveConstraints(btContactSolverInfo& info) override { Time(kSolve, [&] { Base::solveConstraints(info); }); }
  void integrateTransforms(btScalar dt) override { Time(kIntegrate, [&] { Base::integrateTransforms(dt); }); }
  void updateActivationState(btScalar dt) override { Time(kSleep, [&] { Base::updateActivationState(dt); }); }
};

template <class World>
std::unique_ptr<btDiscreteDynamicsWorld> MakeTimed(btCollisionDispatcher& d, btBroadphaseInterface& b,
                                                    btConstraintSolver& s, btCollisionConfiguration& c, double*& ns) {
  auto w = std::make_unique<TimedWorld<World>>(&d, &b, &s, &c);
  ns = w->ns;
  return w;
}

void BM_BulletFloor(benchmark::State& state) {
  RegisterAllTypes();
  if (!Registry::Get().Find("BenchIdle")) Registry::Get().Add<Idle>("BenchIdle");
  World world;
  for (int i = 0; i < 20000; ++i) world.CreateObject("idle").AddComponent<Idle>();
  world.Frame();

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  broadphase.setVelocityPrediction(1);  // as the engine sets it
  btSequentialImpulseConstraintSolver solver;
  double* passNs = nullptr;
  std::unique_ptr<btDiscreteDynamicsWorld> dynamics =
      state.range(0) == 0 ? MakeTimed<btDiscreteDynamicsWorld>(dispatcher, broadphase, solver, config, passNs)
                          : MakeTimed<StepWorld>(dispatcher, broadphase, solver, config, passNs);
  dynamics->setForceUpdateAllAabbs(false);
  constexpr int kStatic = 1 << 6, kBody = 1 << 7;
  btBoxShape box(btVector3(0.5f, 0.5f, 0.5f));
  btSphereShape sphere(0.5f);
  btCompoundShape compound(true, 1);
  compound.addChildShape(btTransform::getIdentity(), &sphere);
  btCollisionShape* bodyShape = state.range(1) == 0 ? static_cast<btCollisionShape*>(&sphere) : &compound;
  std::vector<std::unique_ptr<btCollisionObject>> walls;
  for (int i = 0; i < 2000; ++i) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(&box);
    o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    o->forceActivationState(ISLAND_SLEEPING);
    o->getWorldTransform().setOrigin(btVector3(static_cast<float>(i % 50) * 4 - 100, 0, static_cast<float>(i / 50) * 4));
    dynamics->addCollisionObject(o.get(), kStatic, kBody);
    dynamics->updateSingleAabb(o.get());
    walls.push_back(std::move(o));
  }
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  btVector3 inertia;
  bodyShape->calculateLocalInertia(1, inertia);
  for (int i = 0; i < 200; ++i) {
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, bodyShape, inertia);
    info.m_startWorldTransform.setOrigin(btVector3(static_cast<float>(i % 20) * 5 - 50, 30 + static_cast<float>(i / 20) * 5, 0));
    auto b = std::make_unique<btRigidBody>(info);
    b->setFlags((b->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY) | BT_DISABLE_WORLD_GRAVITY);
    dynamics->addRigidBody(b.get(), kBody, kStatic | kBody);
    b->setGravity(btVector3(0, 0, 0));
    b->setLinearVelocity(btVector3(0, 0, 3));
    bodies.push_back(std::move(b));
  }
  const btScalar dt = 1.0f / 60;
  dynamics->stepSimulation(dt, 0, dt);
  std::fill(passNs, passNs + 6, 0.0);

  double bulletNs = 0, worldNs = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    dynamics->stepSimulation(dt, 0, dt);
    benchmark::ClobberMemory();
    auto t1 = Clock::now();
    world.Frame();
    benchmark::ClobberMemory();
    auto t2 = Clock::now();
    bulletNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
    worldNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["bullet_us"] = bulletNs / 1000.0 / n;
  state.counters["world_us"] = worldNs / 1000.0 / n;
  state.counters["floor_ratio"] = (bulletNs + worldNs) / worldNs;
  const char* names[] = {"predict_us", "collide_us", "islands_us", "solve_us", "integrate_us", "sleep_us"};
  for (int p = 0; p < 6; ++p) state.counters[names[p]] = passNs[p] / 1000.0 / n;
  for (auto& b : bodies) dynamics->removeRigidBody(b.get());
  for (auto& o : walls) dynamics->removeCollisionObject(o.get());
}
BENCHMARK(BM_BulletFloor)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rw

BENCHMARK_MAIN();
