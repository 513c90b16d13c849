// A DetourCrowd update of 500 agents, and navigation-mesh bakes: the largest scene of the
// build order, and a big open level.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/core/World.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/PhysicsRuntime.h"
#include "engine/scene/SceneLoader.h"
#include "engine/store/SettingsDb.h"
#include "platform/Objects.h"
#include "platform/Store.h"
#include "progress/RegisterGameTypes.h"

namespace rw {
namespace {

// A 200 x 200 floor with 150 boxes of wall and pillar standing on it.
struct Field {
  World world;
  PhysicsRuntime runtime{world};
  // The fixed seed makes each run of a build lay out the same field. The boxes draw from it first,
  // then the agents' places and goals, so an added draw shifts everything after it.
  std::mt19937 rng{11};
  float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); }

  Field() {
    RegisterAllTypes();
    // One unit thick and centred at -0.5, which puts the walking surface at height 0.
    Box({0, -0.5f, 0}, {200, 1, 200});
    for (int i = 0; i < 150; ++i) {
      bool wall = i % 2 == 0;
      // Height 3 centred at 1.5 stands each box exactly on the floor. Even indices give walls 4 to
      // 12 long, odd ones square pillars. None are rotated, and they may overlap.
      Box({Uniform(-90, 90), 1.5f, Uniform(-90, 90)}, wall ? Vec3(Uniform(4, 12), 3, 1) : Vec3(1.5f, 3, 1.5f));
    }
  }
  void Box(Vec3 p, Vec3 size) {
    GameObject& go = world.CreateObject("Box");
    go.GetTransform().SetPosition(p);
    go.AddComponent<BoxCollider>().size = size;
  }
  // The point is not checked against the boxes, so a start or a goal can lie inside one.
  Vec3 Somewhere() { return {Uniform(-95, 95), 0, Uniform(-95, 95)}; }
};

void BM_CrowdUpdate500(benchmark::State& state) {
  Field f;
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < 500; ++i) {
    GameObject& go = f.world.CreateObject("Zombie");
    go.GetTransform().SetPosition(f.Somewhere());
    auto& a = go.AddComponent<NavMeshAgent>();
    a.SetDestination(f.Somewhere());
    agents.push_back(&a);
  }
  f.world.Frame();  // bakes, agents join
  for (int i = 0; i < 30; ++i) f.world.Frame();  // paths found, everyone walking
  NavigationSystem& nav = f.runtime.Navigation();
  int onMesh = 0;
  // Counted once before timing and reported as a counter: a figure well below 500 means the timed
  // crowd was smaller than the benchmark's name says.
  for (auto* a : agents) onMesh += a->IsOnNavMesh();
  for (auto _ : state) {
    // Steps the navigation system directly instead of running a world frame, which keeps physics
    // and behaviours out of the figure.
    nav.PhysicsStep(1.0 / 60.0);
    state.PauseTiming();
    // Agents within half a unit of their goal get a new one, so the crowd does not come to a
    // standstill over many iterations. The scan over the agents is not timed.
    for (auto* a : agents)
      if (a->HasPath() && a->RemainingDistance() < 0.5f) a->SetDestination(f.Somewhere());
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * 500);
  state.counters["on_mesh"] = onMesh;
}
BENCHMARK(BM_CrowdUpdate500)->Unit(benchmark::kMillisecond);

void BM_BakeOpenField(benchmark::State& state) {
  Field f;
  NavigationSystem& nav = f.runtime.Navigation();
  for (auto _ : state) benchmark::DoNotOptimize(nav.Bake());
  state.counters["tiles"] = nav.TileCount();
  state.counters["polygons"] = nav.PolygonCount();
}
BENCHMARK(BM_BakeOpenField)->Unit(benchmark::kMillisecond)->UseRealTime();

// The scene of the build order with the most colliders after its first frame, over the four
// play modes (each mode builds its own environment into the gameplay scenes).
void BM_BakeLargestScene(benchmark::State& state) {
  RegisterAllTypes();
  auto db = SettingsDb::Open(":memory:");
  SetActiveStore(db.get());
  World world(WorldOptions{ROTWATCH_ASSETS_DIR});
  PhysicsRuntime runtime(world);
  std::string problems = world.Catalog().Load(ROTWATCH_ASSETS_DIR);
  std::vector<LoadError> errors;
  SceneLoader::LoadSharedTemplates(std::string(ROTWATCH_ASSETS_DIR) + "/templates", errors);
  // Sets one of the four mode keys to 1 and the others to 0 before loading, since the scene builds
  // its environment by mode. The frame afterwards lets that happen before colliders are counted.
  auto enter = [&](const std::string& scene, int mode) {
    for (int m = 1; m <= 4; ++m) Store::SetInt("Mode" + std::to_string(m), m == mode ? 1 : 0);
    if (!world.LoadNow(scene)) return false;
    world.Frame();
    return true;
  };
  std::string largest;
  int largestMode = 0;
  std::size_t most = 0;
  for (const auto& e : world.Catalog().Entries())
    for (int mode = 1; mode <= 4; ++mode) {
      // A scene that fails to load is given up for its remaining modes too.
      if (!enter(e.name, mode)) break;
      std::size_t n = FindObjectsOfType<Collider>().size();
      // Strictly greater, so on a tie the earlier scene and lower mode win, and a scene with no
      // colliders is never picked.
      if (n > most) {
        most = n;
        largest = e.name;
        largestMode = mode;
      }
    }
  if (largest.empty()) {
    state.SkipWithError(("no scene with colliders loads from the build order " + problems).c_str());
    // The store is owned by this function, so both ways out detach it before it is destroyed.
    SetActiveStore(nullptr);
    return;
  }
  // The search leaves its last scene loaded, not the winner, so the winner has to be entered
  // again.
  enter(largest, largestMode);
  NavigationSystem& nav = runtime.Navigation();
  // Gathered only for the triangle counter, three indices to a triangle.
  NavGeometry g = nav.CollectGeometry();
  for (auto _ : state) benchmark::DoNotOptimize(nav.Bake());
  state.SetLabel(largest + ", mode " + std::to_string(largestMode));
  state.counters["colliders"] = static_cast<double>(most);
  state.counters["triangles"] = static_cast<double>(g.tris.size() / 3);
  state.counters["tiles"] = nav.TileCount();
  state.counters["polygons"] = nav.PolygonCount();
  SetActiveStore(nullptr);
}
BENCHMARK(BM_BakeLargestScene)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace rw

BENCHMARK_MAIN();
