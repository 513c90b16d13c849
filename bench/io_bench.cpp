// The engine's per-frame input, UI, animation and render-data work, headless: a frame of a
// scene with 500 renderers, a canvas of 100 buttons and a GUI pass of 20 buttons, with a finger
// on the screen; and a press hit-tested against the canvas.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/World.h"
#include "engine/io/EngineIo.h"
#include "engine/ui/UiTree.h"
#include "platform/Animation.h"
#include "platform/Gui.h"
#include "platform/Objects.h"
#include "platform/Render.h"
#include "platform/UI.h"
#include "progress/RegisterGameTypes.h"

namespace rw {
namespace {

// Twenty immediate-mode buttons per GUI pass, each with a label string built anew, so the cost of
// making the strings is part of the measured frame.
class GuiLoad : public Behaviour {
 public:
  int clicks = 0;
  void OnGui() override {
    for (int i = 0; i < 20; ++i)
      if (Gui::Button({10.0f, 10.0f + 30 * i, 200, 25}, "Button " + std::to_string(i))) ++clicks;
  }
};

struct Scene {
  World world;
  EngineIo& io = world.Install<EngineIo>();
  Scene() {
    CreateObject("Main Camera").SetTag("MainCamera");
    FindByName("Main Camera")->AddComponent<Camera>();
    for (int i = 0; i < 500; ++i) {
      GameObject& go = CreateObject("Prop");
      // A grid of 25 columns and 20 rows, one unit apart: renderer 499 stands at x 24, z 19.
      go.GetTransform().SetPosition({static_cast<float>(i % 25), 0, static_cast<float>(i / 25)});
      auto& r = go.AddComponent<Renderer>();
      r.mesh = i % 2 ? MeshPrimitive::Box : MeshPrimitive::Sphere;
      // One renderer in ten, 50 in all, plays a looping clip of its own that runs from height 0 to
      // 1 over one second.
      if (i % 10 == 0) {
        auto& a = go.AddComponent<Animation>();
        AnimClip clip;
        clip.name = "Bob";
        clip.wrapMode = WrapMode::Loop;
        clip.curves.push_back(AnimCurve{"", AnimProperty::Position, {AnimKey{0, {0, 0, 0}}, AnimKey{1, {0, 1, 0}}}});
        a.clips.push_back(clip);
        a.Play("Bob");
      }
    }
    GameObject& canvas = CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    for (int i = 0; i < 100; ++i) {
      GameObject& b = CreateObject("B");
      b.GetTransform().SetParent(&canvas.GetTransform());
      auto& rt = b.AddComponent<RectTransform>();
      // Ten columns 60 apart and ten rows 40 apart: button 99 gets (240, 160). At 50 by 30 each,
      // neighbours keep a gap of 10 both ways, so a point can also fall between them.
      rt.anchoredPosition = {static_cast<float>(i % 10) * 60 - 300, static_cast<float>(i / 10) * 40 - 200};
      rt.sizeDelta = {50, 30};
      b.AddComponent<Image>();
      b.AddComponent<Button>();
    }
    CreateObject("Gui").AddComponent<GuiLoad>();
    // Only the Began phase is fed and no Ended follows, so the finger is never lifted during the
    // run.
    io.Input().FeedTouch(0, TouchPhase::Began, {640, 360});
  }
};

void BM_IoFrame(benchmark::State& state) {
  RegisterAllTypes();
  Scene s;
  for (auto _ : state) s.world.Frame();
}
BENCHMARK(BM_IoFrame);

void BM_UiHitTest(benchmark::State& state) {
  RegisterAllTypes();
  Scene s;
  s.world.Frame();
  // The draw order is taken once, outside the timed loop, so the figure covers the hit test alone.
  const auto order = UiTree::DrawOrder();
  float x = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(UiTree::HitTest({x, 360}, order));
    // The press sweeps right in steps of 7 along one row, through 0, 7, 14 up to 1281, the first
    // value past 1280, and then starts again at 0.
    x = x > 1280 ? 0 : x + 7;
  }
}
BENCHMARK(BM_UiHitTest);

}  // namespace
}  // namespace rw

BENCHMARK_MAIN();
