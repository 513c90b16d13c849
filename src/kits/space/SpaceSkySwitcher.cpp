#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/SpaceSky.h"

namespace rw {

namespace {
SpaceSky MakeSky(const char* name, Color top, Color horizon, Color bottom) { return {name, top, horizon, bottom}; }
}  // namespace

// Four skies far enough apart to tell at a glance: deep blue, violet nebula, red dwarf glow,
// green aurora.
SpaceSkySwitcher::SpaceSkySwitcher()
    : skies{MakeSky("SpaceScene1", {0.02f, 0.03f, 0.12f, 1}, {0.10f, 0.18f, 0.40f, 1}, {0.01f, 0.01f, 0.04f, 1}),
            MakeSky("SpaceScene2", {0.10f, 0.02f, 0.16f, 1}, {0.48f, 0.16f, 0.52f, 1}, {0.04f, 0.01f, 0.06f, 1}),
            MakeSky("SpaceScene3", {0.14f, 0.03f, 0.02f, 1}, {0.70f, 0.28f, 0.10f, 1}, {0.06f, 0.02f, 0.01f, 1}),
            MakeSky("SpaceScene4", {0.01f, 0.10f, 0.08f, 1}, {0.12f, 0.55f, 0.35f, 1}, {0.01f, 0.04f, 0.03f, 1})} {}

void SpaceSkySwitcher::OnStart() { SwitchToIndex(firstSceneIndex); }

void SpaceSkySwitcher::OnDestroy() {
  if (!current.empty()) RenderSky::Reset();
}

bool SpaceSkySwitcher::SwitchTo(std::string_view name) {
  for (const SpaceSky& s : skies) {
    if (s.name != name) continue;
    RenderSky::Set({s.top, s.horizon, s.bottom});
    current = s.name;
    return true;
  }
  Log::Diagnostic("SpaceSkySwitcher on '" + Owner().Name() + "': no sky named '" + std::string(name) + "'");
  return false;
}

void SpaceSkySwitcher::SwitchToIndex(int index) {
  if (index < 0 || index >= skies.Count()) {
    Log::Diagnostic("SpaceSkySwitcher on '" + Owner().Name() + "': no sky at index " + std::to_string(index));
    return;
  }
  SwitchTo(skies[index].name);
}

}  // namespace rw
