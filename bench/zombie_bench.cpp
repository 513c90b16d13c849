// 300 zombies chasing the player over a level with walls: the whole engine frame (crowd,
// physics, behaviours, animation sampling), measured in the same run as a bare DetourCrowd
// update of 300 agents on the same navigation mesh.
#include <benchmark/benchmark.h>

#include <DetourCrowd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <numeric>
#include <random>
#include <vector>

#include "engine/core/World.h"
#include "engine/io/EngineIo.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/physics/PhysicsRuntime.h"
#include "engine/scene/SceneLoader.h"
#include "platform/Npc.h"
#include "platform/Objects.h"
#include "platform/Render.h"
#include "progress/RegisterGameTypes.h"

namespace rw {
namespace {

constexpr int kZombies = 300;
constexpr float kStep = 1.0f / 60;

// The level, the player and the horde. The fixed seed gives the same sequence of draws on each
// run, so adding, removing or reordering a Uniform call changes every later wall and spawn point.
struct Arena {
  World world;
  // Animation sampling is part of a zombie's frame; drawing is not.
  EngineIo& io = world.Install<EngineIo>();
  // Bound to world, so it must be declared after it; it is then also destroyed before it.
  PhysicsRuntime runtime{world};
  std::mt19937 rng{5};
  GameObject* player = nullptr;
  float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); }

  Arena() {
    io.collectRenderData = false;
    RegisterAllTypes();
    std::vector<LoadError> errors;
    SceneLoader::LoadSharedTemplates(std::string(ROTWATCH_ASSETS_DIR) + "/templates", errors);
    // The slab is 1 thick and centred at y = -0.5, which puts its top at y = 0. Walls 3 high
    // centred at 1.5 stand exactly on it.
    Box({0, -0.5f, 0}, {120, 1, 120});
    for (int i = 0; i < 40; ++i) {
      float x = Uniform(-50, 50), z = Uniform(-50, 50);
      // Keeps the player's spot clear. A wall is at most 10 long, so one centred 8 away still ends
      // about 3 from the origin. Skipped walls are not replaced, so there may be fewer than 40.
      if (std::hypot(x, z) < 8) continue;
      // Odd walls run along x, even ones along z. Only the chosen branch is evaluated, so each
      // wall uses one draw for its length.
      Box({x, 1.5f, z}, i % 2 ? Vec3(Uniform(3, 10), 3, 1) : Vec3(1, 3, Uniform(3, 10)));
    }
    player = &world.CreateObject("Player");
    player->SetTag("Player");
    player->GetTransform().SetPosition({0, 1, 0});
    player->AddComponent<CapsuleCollider>();
    // The player's view, as in play: what it sees decides how much of each figure is posed.
    GameObject& eye = world.CreateObject("Eye");
    eye.SetTag("MainCamera");
    eye.GetTransform().SetParent(&player->GetTransform(), false);
    eye.GetTransform().SetLocalPosition({0, 0.6f, 0});
    eye.AddComponent<Camera>();
    // The lookups need the shared templates loaded above. Taking kinds in turn gives 100 zombies
    // of each.
    Ref<Template> kinds[] = {SceneLoader::FindShared("Zombie"), SceneLoader::FindShared("ZombieRunner"),
                             SceneLoader::FindShared("ZombieBrute")};
    for (int i = 0; i < kZombies; ++i) {
      // A random angle and radius place each zombie in a ring 25 to 55 from the player, inside the
      // floor's half width of 60.
      float a = Uniform(0, 6.283f), r = Uniform(25, 55);
      GameObject& z = Instantiate(kinds[i % 3], {std::cos(a) * r, 0, std::sin(a) * r}, Quat(1, 0, 0, 0));
      // Strikes land on nobody: the frame is the zombies' own.
      z.GetComponent<NpcBrain>()->attackDamage = 0;
      z.GetComponent<NpcBrain>()->groanSound.Reset();
    }
    // Bake, and let the horde get going.
    for (int i = 0; i < 60; ++i) world.Frame();
  }
  void Box(Vec3 p, Vec3 size) {
    GameObject& go = world.CreateObject("Wall");
    go.GetTransform().SetPosition(p);
    go.AddComponent<BoxCollider>().size = size;
  }
};

// The same crowd with nothing around it: 300 agents, the same parameters, the same bake.
struct BareCrowd {
  // The crowd keeps a raw pointer to this mesh, so the mesh must outlive it. The destructor body
  // frees the crowd before members are released.
  NavMeshPtr mesh;
  dtCrowd* crowd = dtAllocCrowd();
  // Needs a finished Arena: geometry, agent settings and positions are all read from it.
  explicit BareCrowd(Arena& arena) {
    NavigationSystem& nav = arena.runtime.Navigation();
    mesh = NavMeshBuilder::Build(nav.CollectGeometry(), nav.Settings()).mesh;
    // Room for 600 agents, twice what is added, with a largest agent radius of 1.
    crowd->init(kZombies * 2, 1.0f, mesh.get());
    ConfigureCrowd(*crowd);
    const dtNavMeshQuery* q = crowd->getNavMeshQuery();
    const float ext[3] = {2, 4, 2};
    float target[3];
    dtPolyRef targetRef = 0;
    const float origin[3] = {0, 0, 0};
    // The origin is where the player was placed, so every agent is sent to the one point on the
    // mesh nearest to it. The target is not updated later.
    q->findNearestPoly(origin, ext, crowd->getFilter(0), &targetRef, target);
    for (NpcBrain* b : FindObjectsOfType<NpcBrain>()) {
      NavMeshAgent& a = *b->GetComponent<NavMeshAgent>();
      dtCrowdAgentParams p;
      // Fields not set below stay zero, among them the query filter type, which matches the
      // getFilter(0) used in the searches.
      std::memset(&p, 0, sizeof(p));
      p.radius = a.radius;
      p.height = a.height;
      p.maxAcceleration = a.acceleration;
      p.maxSpeed = a.speed;
      // Both ranges scale with the agent: a radius of 0.5 gives 6 here and 15 for path
      // optimisation.
      p.collisionQueryRange = p.radius * 12;
      p.pathOptimizationRange = p.radius * 30;
      p.separationWeight = 2;
      p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                      DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
      // Read after Arena's 60 warm-up frames, so the bare crowd starts from where the horde has
      // got to.
      Vec3 at = b->GetTransform().Position();
      float pos[3] = {at.x, at.y, at.z}, nearest[3];
      dtPolyRef ref = 0;
      q->findNearestPoly(pos, ext, crowd->getFilter(0), &ref, nearest);
      int idx = crowd->addAgent(nearest, &p);
      // addAgent returns -1 when no slot is free, and such an index must not be used.
      if (idx >= 0) crowd->requestMoveTarget(idx, targetRef, target);
    }
    // One simulated second, so that timing starts with the agents already moving.
    for (int i = 0; i < 60; ++i) crowd->update(kStep, nullptr);
  }
  ~BareCrowd() { dtFreeCrowd(crowd); }
};

// Sorts its own copy, leaving the caller's samples in order. With 600 samples and p = 0.99 the
// index is 594, the sixth largest value. The clamp keeps p = 1 on the last element.
double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

// Each iteration times a full frame and then a bare crowd update, back to back. The benchmark's
// own time covers both; the counters separate them, and ratio says how many bare updates one frame
// costs.
void BM_ZombieFrame300(benchmark::State& state) {
  Arena arena;
  BareCrowd bare(arena);
  using Clock = std::chrono::steady_clock;
  std::vector<double> frames, crowds;
  for (auto _ : state) {
    auto t0 = Clock::now();
    arena.world.Frame();
    auto t1 = Clock::now();
    bare.crowd->update(kStep, nullptr);
    auto t2 = Clock::now();
    frames.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    crowds.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
  }
  double frame = std::accumulate(frames.begin(), frames.end(), 0.0) / static_cast<double>(frames.size());
  double crowd = std::accumulate(crowds.begin(), crowds.end(), 0.0) / static_cast<double>(crowds.size());
  int chasing = 0;
  // Each comparison adds 0 or 1, counting zombies still chasing or attacking at the end, which
  // shows whether the timed frames held a real hunt.
  for (NpcBrain* b : FindObjectsOfType<NpcBrain>()) chasing += b->state == NpcState::Chase || b->state == NpcState::Attack;
  state.counters["frame_ms"] = frame;
  state.counters["frame_p99_ms"] = Percentile(frames, 0.99);
  state.counters["crowd_ms"] = crowd;
  state.counters["ratio"] = crowd > 0 ? frame / crowd : 0;
  state.counters["hunting"] = chasing;
}
// A fixed count gives the percentile 600 samples and keeps both means from dividing by zero.
BENCHMARK(BM_ZombieFrame300)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace
}  // namespace rw

BENCHMARK_MAIN();
