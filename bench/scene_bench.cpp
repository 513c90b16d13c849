// Loading a scene: read and parse the file, build its staged objects, commit them (creation
// hooks) and tear them down again. Uses the largest scene of the game's assets; while there
// is none, a generated scene of 2,000 objects stands in (the label says which).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"
#include "platform/Log.h"
#include "progress/RegisterGameTypes.h"

namespace rw {
namespace {

namespace fs = std::filesystem;

struct BenchGoal {
  std::string kind;
  int count = 0;
};

class BenchProp : public Behaviour {
 public:
  int hits = 0;
  float weight = 1;
  std::string label;
  Vec3 offset{0, 0, 0};
  Ref<GameObject> neighbour;
  List<BenchGoal> goals;
};

void EnsureTypes() {
  RegisterAllTypes();
  if (Registry::Get().Find("BenchProp")) return;
  Registry::Get().AddRecord<BenchGoal>("BenchGoal").Field("kind", &BenchGoal::kind).Field("count", &BenchGoal::count);
  Registry::Get()
      .Add<BenchProp>("BenchProp")
      .Field("hits", &BenchProp::hits)
      .Field("weight", &BenchProp::weight)
      .Field("label", &BenchProp::label)
      .Field("offset", &BenchProp::offset)
      .Field("neighbour", &BenchProp::neighbour)
      .Field("goals", &BenchProp::goals);
}

constexpr int kRooms = 100;
constexpr int kPerRoom = 20;  // the room and its 19 children: 2,000 objects in all

// Rooms of props, every fifth one a template instance, each prop naming its neighbour.
nlohmann::json SyntheticScene() {
  using nlohmann::json;
  json objects = json::array();
  for (int r = 0; r < kRooms; ++r) {
    json children = json::array();
    for (int c = 1; c < kPerRoom; ++c) {
      // Appended: a literal put in front of a string trips a false -Wrestrict in GCC 12's Release build.
      std::string id = std::string("r").append(std::to_string(r)).append("c").append(std::to_string(c));
      json child = {{"id", id}, {"position", {c, 0, r}}};
      if (c % 5 == 0) {
        child["template"] = "Crate";
      } else {
        child["name"] = "Prop " + std::to_string(c);
        json fields = {{"hits", c},
                       {"weight", c * 0.5},
                       {"label", id},
                       {"offset", {0, c, 0}},
                       {"goals", json::array({{{"kind", "kill"}, {"count", 3}}, {{"kind", "reach"}}})}};
        if (c > 1) fields["neighbour"] = "#r" + std::to_string(r) + "c" + std::to_string(c - 1);
        child["components"] = json::array({{{"type", "BenchProp"}, {"fields", fields}}});
      }
      children.push_back(std::move(child));
    }
    objects.push_back({{"id", "room" + std::to_string(r)}, {"name", "Room"}, {"children", std::move(children)}});
  }
  json crate = {{"name", "Crate"}, {"tag", "Loot"},
                {"components", json::array({{{"type", "BenchProp"}, {"fields", {{"hits", 1}, {"label", "crate"}}}}})}};
  return {{"name", "Synthetic"}, {"templates", {{"Crate", crate}}}, {"objects", std::move(objects)}};
}

// The largest scene file of the assets, or a generated one written to a temporary file.
std::string PickScene(std::string& label) {
  fs::path best;
  std::uintmax_t bestSize = 0;
  std::error_code ec;
  const fs::path scenes = fs::path(ROTWATCH_ASSETS_DIR) / "scenes";
  if (fs::is_directory(scenes, ec))
    for (const auto& e : fs::directory_iterator(scenes, ec))
      if (e.path().extension() == ".json" && e.file_size(ec) > bestSize) {
        best = e.path();
        bestSize = e.file_size(ec);
      }
  if (!best.empty()) {
    label = "assets/scenes/" + best.filename().string();
    return best.string();
  }
  label = "synthetic scene of 2000 objects (assets/scenes is empty)";
  const fs::path file = fs::temp_directory_path() / "rotwatch-scene-bench.json";
  std::ofstream(file) << SyntheticScene().dump();
  return file.string();
}

void BM_LoadScene(benchmark::State& state) {
  EnsureTypes();
  std::string label;
  const std::string file = PickScene(label);
  std::vector<LoadError> errors;
  SceneLoader::LoadSharedTemplates((fs::path(ROTWATCH_ASSETS_DIR) / "templates").string(), errors);
  WorldOptions options;
  options.assetsDir = ROTWATCH_ASSETS_DIR;
  World world(options);
  std::size_t objects = 0;
  for (auto _ : state) {
    errors.clear();
    std::vector<GameObject*> roots;
    auto doc = SceneLoader::Parse(file, errors);
    if (!doc || !SceneLoader::Build(world, *doc, roots, errors)) {
      state.SkipWithError((errors.empty() ? file : errors.front().ToString()).c_str());
      return;
    }
    world.Commit(roots);
    objects = world.Objects().size();
    for (GameObject* r : roots) world.Destroy(*r, 0);
    world.Frame();  // the sweep at the frame's end removes them
  }
  state.SetLabel(label);
  state.counters["objects"] = static_cast<double>(objects);
  state.counters["objects/s"] =
      benchmark::Counter(static_cast<double>(objects), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_LoadScene)->Unit(benchmark::kMillisecond);

// The parse alone (reading the file included), to tell its share of a load.
void BM_ParseScene(benchmark::State& state) {
  EnsureTypes();
  std::string label;
  const std::string file = PickScene(label);
  for (auto _ : state) {
    std::vector<LoadError> errors;
    auto doc = SceneLoader::Parse(file, errors);
    if (!doc) {
      state.SkipWithError((errors.empty() ? file : errors.front().ToString()).c_str());
      return;
    }
    benchmark::DoNotOptimize(doc);
  }
  state.SetLabel(label);
}
BENCHMARK(BM_ParseScene)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rw

BENCHMARK_MAIN();
