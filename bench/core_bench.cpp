// Per-frame dispatch against a plain loop of virtual calls, and the cost of many pending
// delayed calls and routines.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/core/World.h"
#include "engine/io/EngineIo.h"
#include "engine/physics/PhysicsRuntime.h"
#include "platform/Objects.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "progress/RegisterGameTypes.h"

namespace rw {
namespace {

class Tick : public Behaviour {
 public:
  int count = 0;
  void OnFrame() override { ++count; }
  void Noop() {}
  Routine Sleep() {
    for (;;) co_await WaitSeconds(1e9);
  }
};

// Only delayed calls, no frame hooks.
class Caller : public Behaviour {
 public:
  void Noop() {}
  Routine Sleep() {
    for (;;) co_await WaitSeconds(1e9);
  }
};

void EnsureTypes() {
  RegisterAllTypes();
  if (!Registry::Get().Find("BenchTick")) Registry::Get().Add<Tick>("BenchTick").Op("Noop", &Tick::Noop);
  if (!Registry::Get().Find("BenchCaller")) Registry::Get().Add<Caller>("BenchCaller").Op("Noop", &Caller::Noop);
}

struct Scene {
  World world;
  std::vector<Behaviour*> plain;
  explicit Scene(int n) {
    EnsureTypes();
    for (int i = 0; i < n; ++i) plain.push_back(&CreateObject("t").AddComponent<Tick>());
    world.Frame();  // starts them
  }
};

constexpr int kBehaviours = 10000;

void PlainLoop(const std::vector<Behaviour*>& v) {
  for (Behaviour* b : v) b->OnFrame();
}

void BM_PlainVirtualLoop(benchmark::State& state) {
  Scene s(kBehaviours);
  for (auto _ : state) {
    PlainLoop(s.plain);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kBehaviours);
}
BENCHMARK(BM_PlainVirtualLoop);

void BM_WorldFrame(benchmark::State& state) {
  Scene s(kBehaviours);
  for (auto _ : state) {
    s.world.Frame();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kBehaviours);
}
BENCHMARK(BM_WorldFrame);

// Both in one run over the same objects, alternating, so the ratio is not skewed by drift.
void BM_DispatchRatio(benchmark::State& state) {
  Scene s(kBehaviours);
  using Clock = std::chrono::steady_clock;
  double plainNs = 0, frameNs = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    PlainLoop(s.plain);
    benchmark::ClobberMemory();
    auto t1 = Clock::now();
    s.world.Frame();
    benchmark::ClobberMemory();
    auto t2 = Clock::now();
    plainNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
    frameNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
  }
  state.counters["plain_us"] = plainNs / 1000.0 / static_cast<double>(state.iterations());
  state.counters["frame_us"] = frameNs / 1000.0 / static_cast<double>(state.iterations());
  state.counters["ratio"] = frameNs / plainNs;
}
BENCHMARK(BM_DispatchRatio);

void BM_FrameWithPendingCallsAndRoutines(benchmark::State& state) {
  EnsureTypes();
  World world;
  std::vector<Tick*> ticks;
  for (int i = 0; i < 100; ++i) ticks.push_back(&CreateObject("t").AddComponent<Tick>());
  for (int i = 0; i < kBehaviours; ++i) {
    Tick* t = ticks[static_cast<std::size_t>(i % 100)];
    t->CallLater("Noop", 1e9 + i);
    t->StartRoutine(t->Sleep());
  }
  world.Frame();
  for (auto _ : state) {
    world.Frame();
    benchmark::ClobberMemory();
  }
  state.counters["pending_calls"] = static_cast<double>(world.Schedule().PendingCalls());
  state.counters["routines"] = static_cast<double>(world.Schedule().LiveRoutines());
}
BENCHMARK(BM_FrameWithPendingCallsAndRoutines);

void BM_ScheduleAndRunDelayedCalls(benchmark::State& state) {
  EnsureTypes();
  World world;
  Tick& t = CreateObject("t").AddComponent<Tick>();
  world.Frame();
  for (auto _ : state) {
    for (int i = 0; i < kBehaviours; ++i) t.CallLater("Noop", 0);
    world.Frame();
  }
  state.SetItemsProcessed(state.iterations() * kBehaviours);
}
BENCHMARK(BM_ScheduleAndRunDelayedCalls);

// A headless frame with every system running, against the world's own frame over the same
// behaviours: 20,000 idle behaviours, 2,000 static colliders, 200 bodies in flight.
struct FullScene {
  World world;
  EngineIo& io = world.Install<EngineIo>();
  PhysicsRuntime physics{world};
  FullScene() {
    EnsureTypes();
    io.collectRenderData = true;
    GameObject& cam = world.CreateObject("Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>();
    cam.GetTransform().SetPosition({0, 20, -120});
    for (int i = 0; i < 20000; ++i) world.CreateObject("idle").AddComponent<Tick>();
    for (int i = 0; i < 2000; ++i) {
      GameObject& go = world.CreateObject("wall");
      go.GetTransform().SetPosition({static_cast<float>(i % 50) * 4.0f - 100, 0, static_cast<float>(i / 50) * 4.0f});
      go.AddComponent<BoxCollider>();
    }
    for (int i = 0; i < 200; ++i) {
      GameObject& go = world.CreateObject("body");
      go.GetTransform().SetPosition({static_cast<float>(i % 20) * 5.0f - 50, 30 + static_cast<float>(i / 20) * 5.0f, 0});
      go.AddComponent<SphereCollider>();
      auto& rb = go.AddComponent<Rigidbody>();
      rb.useGravity = false;
      rb.velocity = {0, 0, 3};  // above the sleep threshold, so they never rest
    }
    world.Frame();
  }
  // The same frame with no system attached: the world's own work only.
  void BareFrame() {
    world.stepSystems = false;
    world.Frame();
    world.stepSystems = true;
  }
};

void BM_FullEngineFrame(benchmark::State& state) {
  FullScene s;
  using Clock = std::chrono::steady_clock;
  double fullNs = 0, worldNs = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    s.world.Frame();
    benchmark::ClobberMemory();
    auto t1 = Clock::now();
    s.BareFrame();
    benchmark::ClobberMemory();
    auto t2 = Clock::now();
    fullNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
    worldNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["full_us"] = fullNs / 1000.0 / n;
  state.counters["world_us"] = worldNs / 1000.0 / n;
  state.counters["ratio"] = fullNs / worldNs;
}
BENCHMARK(BM_FullEngineFrame)->Unit(benchmark::kMicrosecond);

// Objects going while many delayed calls wait: every destroy cancels its behaviour's calls.
// 1,000 callers of 10 calls each, without frame hooks, so that the frame is mostly the
// destroys and their cancels.
void BM_DestroyWithPendingCalls(benchmark::State& state) {
  EnsureTypes();
  World world;
  constexpr int kCallers = 1000, kCallsEach = 10, kDestroysPerFrame = 10;
  std::vector<Caller*> callers;
  double due = 1e9;
  auto add = [&] {
    Caller& c = CreateObject("c").AddComponent<Caller>();
    for (int k = 0; k < kCallsEach; ++k) c.CallLater("Noop", due++);
    callers.push_back(&c);
  };
  for (int i = 0; i < kCallers; ++i) add();
  world.Frame();
  std::size_t next = 0;
  for (auto _ : state) {
    // Keep the queue at its size: each destroyed caller is replaced by a new one.
    state.PauseTiming();
    for (int i = 0; i < kDestroysPerFrame; ++i) add();
    state.ResumeTiming();
    for (int i = 0; i < kDestroysPerFrame; ++i) Destroy(callers[next++]->Owner());
    world.Frame();
  }
  state.counters["pending_calls"] = static_cast<double>(world.Schedule().PendingCalls());
}
BENCHMARK(BM_DestroyWithPendingCalls)->Unit(benchmark::kMicrosecond);

// One destroy a frame among many objects that each wait in a routine, without frame hooks:
// the frame is the destroy, so its cost should not grow with the objects that stay.
void BM_DestroyAmongObjects(benchmark::State& state) {
  EnsureTypes();
  World world;
  std::vector<Caller*> callers;
  auto add = [&] {
    Caller& c = CreateObject("c").AddComponent<Caller>();
    c.StartRoutine(c.Sleep());
    callers.push_back(&c);
  };
  for (int i = 0; i < state.range(0); ++i) add();
  world.Frame();
  std::size_t next = 0;
  for (auto _ : state) {
    state.PauseTiming();
    add();
    state.ResumeTiming();
    Destroy(callers[next++]->Owner());
    world.Frame();
  }
  state.counters["objects"] = static_cast<double>(world.Objects().size());
}
BENCHMARK(BM_DestroyAmongObjects)->Arg(1000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// World position reads at the bottom of a chain of parents, nothing moving.
void BM_WorldPositionRead(benchmark::State& state) {
  EnsureTypes();
  World world;
  const int depth = static_cast<int>(state.range(0));
  Transform* leaf = &CreateObject("root").GetTransform();
  leaf->SetLocalPosition({1, 2, 3});
  for (int i = 1; i < depth; ++i) {
    Transform& t = CreateObject("link").GetTransform();
    t.SetParent(leaf, false);
    t.SetLocalPosition({0.5f, 0, 0});
    t.SetLocalEulerAngles({0, 10, 0});
    leaf = &t;
  }
  for (auto _ : state) benchmark::DoNotOptimize(leaf->Position());
}
BENCHMARK(BM_WorldPositionRead)->Arg(1)->Arg(16);

}  // namespace
}  // namespace rw

BENCHMARK_MAIN();
