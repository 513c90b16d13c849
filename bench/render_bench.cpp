// The desktop renderer's CPU cost per frame: a level of 500 meshes (four primitives, five
// materials, mostly in view) under a canvas of 50 UI elements (images, fills and texts),
// drawn offscreen at 1280 x 720. "Submit" times building and issuing the draws only, with the
// software rasteriser's work finished outside the timing; "Whole" includes it.
#include <benchmark/benchmark.h>

#ifdef ROTWATCH_HAS_WINDOW

#include <epoxy/gl.h>

#include <memory>
#include <string>

#include "engine/app/App.h"
#include "engine/core/World.h"
#include "engine/io/EngineIo.h"
#include "frontend/window/WindowBackend.h"
#include "platform/Objects.h"
#include "platform/Render.h"
#include "platform/UI.h"
#include "progress/RegisterGameTypes.h"

namespace rw {
namespace {

// Ownership of the new asset moves into AssetLibrary, so the caller is left with a plain
// reference. The downcast is unchecked: it relies on Add returning an object of type T for
// T::kAssetKind.
template <class T>
T& AddAsset(const std::string& name) {
  auto a = std::make_unique<T>();
  a->name = name;
  return static_cast<T&>(AssetLibrary::Add(T::kAssetKind, std::move(a)));
}

// One scene shared by the three benchmarks through TheLevel. world is declared first because io is
// installed into it; members are destroyed in reverse order, so backend goes before world.
struct Level {
  World world;
  EngineIo& io = world.Install<EngineIo>();
  std::unique_ptr<Backend> backend;

  Level() : world(WorldOptions{"", 1.0 / 60.0, true, false}) {
    AppOptions o;
    o.headless = true;
    o.screenshot = "unused.png";
    backend = MakeWindowBackend(o);
    std::string error;
    // A throw here leaves the constructor unfinished, so ~Level and its Close do not run; only the
    // members already built are destroyed.
    if (!backend->Open(world, error)) throw std::runtime_error(error);

    auto& checker = AddAsset<Texture>("bench-checker");
    checker.source = Texture::Source::Checker;
    const Color colors[5] = {{0.8f, 0.2f, 0.2f, 1}, {0.2f, 0.7f, 0.3f, 1}, {0.6f, 0.6f, 0.7f, 1}, {0.9f, 0.8f, 0.5f, 1}, {0.3f, 0.4f, 0.9f, 1}};
    Material* materials[5];
    for (int i = 0; i < 5; ++i) {
      materials[i] = &AddAsset<Material>("bench-material-" + std::to_string(i));
      materials[i]->color = colors[i];
      // Materials 0, 2 and 4 share the checker texture, while 1 and 3 have a colour alone.
      if (i % 2 == 0) materials[i]->mainTexture = &checker;
    }

    GameObject& cam = CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.GetTransform().SetPosition({0, 6, -12});
    cam.GetTransform().SetEulerAngles({20, 0, 0});
    cam.AddComponent<Camera>();
    GameObject& sun = CreateObject("Sun");
    sun.GetTransform().SetEulerAngles({50, -30, 0});
    sun.AddComponent<Light>();

    const MeshPrimitive shapes[4] = {MeshPrimitive::Box, MeshPrimitive::Sphere, MeshPrimitive::Capsule, MeshPrimitive::Cylinder};
    for (int i = 0; i < 500; ++i) {
      GameObject& go = CreateObject("Prop " + std::to_string(i));
      // A grid of 25 columns by 20 rows, 1.6 apart and centred on x = 0. Prop 37 is in column 12,
      // row 1, which puts it at x = 0, z = 1.6.
      go.GetTransform().SetPosition({static_cast<float>(i % 25 - 12) * 1.6f, 0, static_cast<float>(i / 25) * 1.6f});
      go.GetTransform().SetEulerAngles({0, static_cast<float>(i * 37 % 360), 0});
      auto& r = go.AddComponent<Renderer>();
      r.mesh = shapes[i % 4];
      // 4 and 5 have no common factor, so the two remainders run through all 20 pairs of mesh and
      // material, 25 props each.
      r.material = materials[i % 5];
    }

    GameObject& canvas = CreateObject("HUD");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<RectTransform>();
    for (int i = 0; i < 50; ++i) {
      GameObject& e = CreateObject("Element " + std::to_string(i));
      e.GetTransform().SetParent(&canvas.GetTransform(), false);
      auto& rt = e.AddComponent<RectTransform>();
      rt.anchorMin = rt.anchorMax = {0, 1};
      rt.pivot = {0, 1};
      // Ten columns by five rows, measured from the top left corner, with negative y going down.
      // Element 23 lands at (380, -140). The 110 x 50 size leaves a gap of 10 both ways.
      rt.anchoredPosition = {20.0f + (i % 10) * 120.0f, -20.0f - (i / 10) * 60.0f};
      rt.sizeDelta = {110, 50};
      if (i % 2 == 0) {
        auto& img = e.AddComponent<Image>();
        img.color = {0.2f, 0.2f, 0.2f, 0.7f};
        // Of the 25 images, 13 are filled: 7 radial (multiples of 8) and 6 horizontal. The other
        // 12 keep the default type.
        if (i % 4 == 0) {
          img.type = ImageType::Filled;
          img.fillMethod = i % 8 == 0 ? FillMethod::Radial360 : FillMethod::Horizontal;
          img.SetFillAmount(0.6f);
        }
      } else {
        auto& text = e.AddComponent<Text>();
        text.text = "Zombies " + std::to_string(i * 7) + " / 40";
        text.fontSize = 18;
        text.color = {1, 1, 1, 1};
      }
    }
    // Three full frames run before any timing, which keeps first-use work out of the figures.
    for (int i = 0; i < 3; ++i) Frame();
  }
  ~Level() { backend->Close(); }
  // World::Frame collects the render data, so it has to come before Present.
  void Frame() {
    world.Frame();
    backend->Present();
  }
};

// Built on the first call and kept for the life of the process; it is never deleted, so ~Level
// does not run at exit. Types are registered before the level adds its components. World state
// carries over from one benchmark to the next.
Level& TheLevel() {
  static Level* level = [] {
    RegisterAllTypes();
    return new Level;
  }();
  return *level;
}

void BM_RenderSubmit500Meshes50Ui(benchmark::State& state) {
  Level& level = TheLevel();
  for (auto _ : state) {
    state.PauseTiming();
    level.world.Frame();
    // Drains GL work still pending, so that Present is not charged for it. The second glFinish
    // does the same for the draws just issued.
    glFinish();
    state.ResumeTiming();
    level.backend->Present();
    state.PauseTiming();
    glFinish();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RenderSubmit500Meshes50Ui)->Unit(benchmark::kMillisecond);

void BM_RenderWhole500Meshes50Ui(benchmark::State& state) {
  Level& level = TheLevel();
  for (auto _ : state) {
    state.PauseTiming();
    level.world.Frame();
    state.ResumeTiming();
    level.backend->Present();
    glFinish();
  }
}
// Rasterising may run on other threads, whose work this thread's CPU time would miss, so wall time
// is used.
BENCHMARK(BM_RenderWhole500Meshes50Ui)->Unit(benchmark::kMillisecond)->UseRealTime();

// The engine's side of the same frame: collecting the render data (part of World::Frame).
void BM_EngineFrame500Meshes50Ui(benchmark::State& state) {
  Level& level = TheLevel();
  for (auto _ : state) level.world.Frame();
}
BENCHMARK(BM_EngineFrame500Meshes50Ui)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rw

#else

// Gives the binary one registered benchmark, which reports an error in place of a figure.
void BM_RenderNeedsTheFrontEnd(benchmark::State& state) {
  for (auto _ : state) state.SkipWithError("built without the desktop front end (ROTWATCH_FRONTEND=OFF)");
}
BENCHMARK(BM_RenderNeedsTheFrontEnd);

#endif

BENCHMARK_MAIN();
