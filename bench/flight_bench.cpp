// A frame of the flight mission with 20 AI fighters in a running fight: flight models on rigid
// bodies, AI pilots, launchers and every shot in flight swept each step.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/io/EngineIo.h"
#include "engine/physics/PhysicsRuntime.h"
#include "engine/scene/SceneLoader.h"
#include "engine/store/SettingsDb.h"
#include "mission/GameManager1.h"
#include "mission/ObjectiveHandler.h"
#include "platform/Flight.h"
#include "platform/Objects.h"
#include "progress/RegisterGameTypes.h"

namespace rw {
namespace {

// The mission writes progress keys; they go to a store that keeps nothing.
struct ThrowawayStore {
  std::unique_ptr<SettingsDb> db = SettingsDb::Open(":memory:");
  ThrowawayStore() { SetActiveStore(db.get()); }
  ~ThrowawayStore() { SetActiveStore(nullptr); }
};

struct FlightScene {
  ThrowawayStore store;
  World world{Options()};
  EngineIo& io = world.Install<EngineIo>();
  PhysicsRuntime physics{world};

  static WorldOptions Options() {
    RegisterAllTypes();
    WorldOptions o;
    o.assetsDir = ROTWATCH_ASSETS_DIR;
    return o;
  }
  explicit FlightScene(int fighters) {
    std::vector<LoadError> errors;
    SceneLoader::LoadSharedTemplates(std::string(ROTWATCH_ASSETS_DIR) + "/templates", errors);
    world.Catalog().Load(ROTWATCH_ASSETS_DIR);
    world.LoadNow("Flight");
    for (int i = 0; i < 40; ++i) world.Frame();
    GameManager1::instance->StartGame();
    ObjectiveHandler::instance->InitObjeiveMech();
    Template* fighter = SceneLoader::FindShared("FlightEnemy");
    int have = static_cast<int>(FindObjectsOfType<AiPilot>().size());
    for (int i = have; i < fighters; ++i) {
      const float a = static_cast<float>(i) * 0.7f;
      Instantiate(fighter, {600 * std::sin(a), 320 + static_cast<float>(i % 4) * 30, 300 + 600 * std::cos(a)},
                  math::FromEuler({0, a * math::kRadToDeg + 90, 0}));
    }
    world.Frame();
    // Nobody falls and every pilot with a target keeps its trigger down, so the fight and its
    // shots go on at their largest for every iteration.
    for (AircraftHealth* h : AircraftHealth::Live()) h->hitPoints = 1 << 30;
    for (AiPilot* p : FindObjectsOfType<AiPilot>()) {
      p->fireCone = 180;
      p->fireRange = 1e6f;
      p->engageRange = 1e6f;
    }
    for (int i = 0; i < 600; ++i) world.Frame();
  }
};

void BM_FlightFrame20Fighters(benchmark::State& state) {
  FlightScene s(20);
  for (auto _ : state) {
    s.world.Frame();
    benchmark::ClobberMemory();
  }
  state.counters["fighters"] = static_cast<double>(FindObjectsOfType<AiPilot>().size());
  state.counters["shots"] = static_cast<double>(FindObjectsOfType<Projectile>().size());
}
BENCHMARK(BM_FlightFrame20Fighters)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rw

BENCHMARK_MAIN();
