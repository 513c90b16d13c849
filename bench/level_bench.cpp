// The frame budget of a real level: the busiest gameplay level with its player, its zombies,
// HUD and minimap, played for 60 s of game time. Per-frame engine time headless, and the whole
// frame (engine, drawing, the software rasteriser's work) offscreen at 1280 x 720, with the
// draw calls of each frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <functional>
#include <memory>
#include <numeric>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/App.h"
#include "engine/app/HeadlessBackend.h"
#include "engine/core/World.h"
#include "engine/drive/DriveFixtures.h"
#include "engine/drive/Driver.h"
#include "engine/io/EngineIo.h"
#include "engine/physics/PhysicsRuntime.h"
#include "engine/scene/SceneLoader.h"
#include "engine/store/SettingsDb.h"
#include "platform/Flight.h"
#include "platform/Log.h"
#include "platform/Npc.h"
#include "platform/Objects.h"
#include "platform/Random.h"
#include "progress/RegisterGameTypes.h"

#ifdef ROTWATCH_HAS_WINDOW
#include <epoxy/gl.h>

#include "frontend/window/WindowBackend.h"
#endif

namespace rw {
namespace {

constexpr double kStep = 1.0 / 60;

// 60 s of play; ROTWATCH_PLAY_SECONDS shortens a run while trying a change out.
double PlaySeconds() {
  const char* env = std::getenv("ROTWATCH_PLAY_SECONDS");
  double s = env ? std::atof(env) : 0;
  return s > 0 ? s : 60;
}

// The busiest level: the last of "GamePlay 2" (its squad, waves and spawners, runners among
// them) in the forest, the environment with the most to draw. ROTWATCH_LEVEL="SCENE;MODE;INDEX"
// measures another.
struct LevelChoice {
  std::string scene = "GamePlay 2";
  int mode = 3, index = 9;
};
LevelChoice Chosen() {
  LevelChoice c;
  if (const char* env = std::getenv("ROTWATCH_LEVEL")) {
    std::string s = env;
    auto a = s.find(';'), b = s.rfind(';');
    if (a != std::string::npos && b != a) {
      c.scene = s.substr(0, a);
      c.mode = std::atoi(s.substr(a + 1, b - a - 1).c_str());
      c.index = std::atoi(s.substr(b + 1).c_str());
    }
  }
  return c;
}

// Into the level as a player gets there: its mode, the level, the briefing's play button; then
// the controls go to the bot.
std::string EnterScript() {
  LevelChoice c = Chosen();
  return "set store \"Mode" + std::to_string(c.mode) + "\" 1\nset GlobalScripts.CurrLevelIndex " +
         std::to_string(c.index) + "\nload \"" + c.scene + "\"\nwait 0.7\npress PlayButton\nwait 3\n";
}
constexpr const char* kPlay = "autoplay on\n";

// The flight mission as a player reaches it, flown by the aircraft's own autopilot through the
// player's controls: the fight with its fighters, shots and HUD goes on for the whole run.
constexpr const char* kFlightEnter = "load \"Flight\"\nwait 0.7\npress PlayButton\nwait 3\n";
constexpr const char* kFlightPlay = "set FlightControl.autopilot true\n";

struct Samples {
  std::vector<double> engine, whole, cpu, threadCpu;
  std::vector<int> draws, triangles;
};

double Mean(const std::vector<double>& v) {
  return v.empty() ? 0 : std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
}
double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

// CPU time of every thread of the process (the rasteriser's work whether or not its threads had
// to wait for a core on a busy machine), and of the frame thread alone (the engine, and the
// vertices and triangle set-up a software renderer does on the thread that draws).
double CpuMs(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// One run of the game as the application sets it up, with a backend of the caller's choice.
struct LevelRun {
  std::unique_ptr<SettingsDb> db = SettingsDb::Open(":memory:");
  std::unique_ptr<World> world;
  std::unique_ptr<PhysicsRuntime> physics;
  std::unique_ptr<Backend> backend;
  std::unique_ptr<Driver> driver;
  bool timing = false;
  Samples samples;
  std::function<int()> drawCalls = [] { return 0; };
  std::function<int()> triangles = [] { return 0; };

  explicit LevelRun(std::unique_ptr<Backend> b) : backend(std::move(b)) {
    SetActiveStore(db.get());
    Random::Seed(0);
    RegisterAllTypes();
    RegisterDriveLanguage(Registry::Get());
    const std::string assets = ROTWATCH_ASSETS_DIR;
    world = std::make_unique<World>(WorldOptions{assets, kStep, true, false});
    world->Install<EngineIo>();
    physics = std::make_unique<PhysicsRuntime>(*world);
    world->Catalog().Load(assets);
    std::vector<LoadError> errors;
    SceneLoader::LoadSharedTemplates(assets + "/templates", errors);
    std::string error;
    if (!backend->Open(*world, error)) throw std::runtime_error("backend: " + error);
    driver = std::make_unique<Driver>(*world, DriveSetup{"level_bench", [this] { return Frame(); }, &quiet_});
  }
  ~LevelRun() {
    driver.reset();
    backend->Close();
    physics.reset();
    world.reset();
    SetActiveStore(nullptr);
  }

  bool Frame() {
    using Clock = std::chrono::steady_clock;
    if (!world->Running()) return false;
    backend->PollEvents();
    auto t0 = Clock::now();
    double cpu0 = CpuMs(CLOCK_PROCESS_CPUTIME_ID), thread0 = CpuMs(CLOCK_THREAD_CPUTIME_ID);
    world->Frame(kStep);
    auto t1 = Clock::now();
    backend->Present();
    Finish();
    auto t2 = Clock::now();
    if (timing) {
      samples.cpu.push_back(CpuMs(CLOCK_PROCESS_CPUTIME_ID) - cpu0);
      samples.threadCpu.push_back(CpuMs(CLOCK_THREAD_CPUTIME_ID) - thread0);
      samples.engine.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
      samples.whole.push_back(std::chrono::duration<double, std::milli>(t2 - t0).count());
      samples.draws.push_back(drawCalls());
      samples.triangles.push_back(triangles());
    }
    return true;
  }
  virtual void Finish() {}

  // Enters the level, then times 60 s of play.
  void Play(benchmark::State& state) { Play(state, EnterScript(), kPlay); }
  void Play(benchmark::State& state, const std::string& enter, const std::string& play) {
    if (driver->Run(enter) != 0 || driver->Run(play) != 0) {
      state.SkipWithError("could not enter the level");
      return;
    }
    zombies = static_cast<int>(FindObjectsOfType<NpcBrain>().size());
    renderers = static_cast<int>(FindObjectsOfType<Renderer>().size());
    planes = static_cast<int>(FindObjectsOfType<AiPilot>().size());
    timing = true;
    for (int i = 0; i < static_cast<int>(PlaySeconds() / kStep); ++i) Frame();
    timing = false;
  }
  int zombies = 0, renderers = 0, planes = 0;

 private:
  std::ostringstream quiet_;
};

void Report(benchmark::State& state, const LevelRun& run, bool rendered) {
  const Samples& s = run.samples;
  state.counters["engine_ms"] = Mean(s.engine);
  state.counters["engine_p99_ms"] = Percentile(s.engine, 0.99);
  state.counters["engine_max_ms"] = s.engine.empty() ? 0 : *std::max_element(s.engine.begin(), s.engine.end());
  state.counters["zombies"] = run.zombies;
  state.counters["renderers"] = run.renderers;
  if (run.planes > 0) state.counters["planes"] = run.planes;
  state.counters["frames"] = static_cast<double>(s.engine.size());
  if (!rendered) return;
  state.counters["frame_ms"] = Mean(s.whole);
  state.counters["frame_p99_ms"] = Percentile(s.whole, 0.99);
  state.counters["frame_cpu_ms"] = Mean(s.cpu);
  state.counters["frame_thread_cpu_ms"] = Mean(s.threadCpu);
  state.counters["frame_max_ms"] = s.whole.empty() ? 0 : *std::max_element(s.whole.begin(), s.whole.end());
  double draws = s.draws.empty() ? 0 : std::accumulate(s.draws.begin(), s.draws.end(), 0.0) / static_cast<double>(s.draws.size());
  state.counters["draw_calls"] = draws;
  state.counters["draw_calls_max"] = s.draws.empty() ? 0 : *std::max_element(s.draws.begin(), s.draws.end());
  state.counters["triangles"] =
      s.triangles.empty() ? 0 : std::accumulate(s.triangles.begin(), s.triangles.end(), 0.0) / static_cast<double>(s.triangles.size());
}

void BM_LevelHeadless(benchmark::State& state) {
  for (auto _ : state) {
    LevelRun run(std::make_unique<HeadlessBackend>(kStep));
    run.Play(state);
    Report(state, run, false);
  }
}
BENCHMARK(BM_LevelHeadless)->Unit(benchmark::kSecond)->Iterations(1);

void BM_FlightHeadless(benchmark::State& state) {
  for (auto _ : state) {
    LevelRun run(std::make_unique<HeadlessBackend>(kStep));
    run.Play(state, kFlightEnter, kFlightPlay);
    Report(state, run, false);
  }
}
BENCHMARK(BM_FlightHeadless)->Unit(benchmark::kSecond)->Iterations(1);

#ifdef ROTWATCH_HAS_WINDOW
struct RenderedRun : LevelRun {
  explicit RenderedRun(std::unique_ptr<Backend> b) : LevelRun(std::move(b)) {
    auto* window = static_cast<WindowBackend*>(backend.get());
    drawCalls = [window] { return window->Stats().drawCalls; };
    triangles = [window] { return window->Stats().triangles; };
  }
  void Finish() override { glFinish(); }
};

std::unique_ptr<Backend> Offscreen() {
  AppOptions o;
  o.headless = true;
  o.screenshot = "unused.png";  // asks the front end for its offscreen renderer
  return MakeWindowBackend(o);
}

// Which rasteriser, with how many threads, on how many cores: the figures depend on all three.
void LabelRenderer(benchmark::State& state) {
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const char* threads = std::getenv("LP_NUM_THREADS");
  state.SetLabel(std::string(renderer ? renderer : "?") + ", LP_NUM_THREADS " + (threads ? threads : "unset") + ", " +
                 std::to_string(std::thread::hardware_concurrency()) + " cores");
}

void BM_LevelSoftwareRendered(benchmark::State& state) {
  for (auto _ : state) {
    RenderedRun run(Offscreen());
    LabelRenderer(state);
    run.Play(state);
    Report(state, run, true);
  }
}
BENCHMARK(BM_LevelSoftwareRendered)->Unit(benchmark::kSecond)->Iterations(1);

void BM_FlightSoftwareRendered(benchmark::State& state) {
  for (auto _ : state) {
    RenderedRun run(Offscreen());
    LabelRenderer(state);
    run.Play(state, kFlightEnter, kFlightPlay);
    Report(state, run, true);
  }
}
BENCHMARK(BM_FlightSoftwareRendered)->Unit(benchmark::kSecond)->Iterations(1);
#endif

}  // namespace
}  // namespace rw

BENCHMARK_MAIN();
