/*
 * Holds four named skies and hands the chosen one's three colours to the renderer. A switch by
 * index checks the range and then goes through the switch by name, so both end in the same place.
 * An unknown name or index is logged and leaves the present sky up.
 */
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/SpaceSky.h"

namespace rw {

namespace {
SpaceSky MakeSky(const char* name, Color top, Color horizon, Color bottom) { return {name, top, horizon, bottom}; }
}  // namespace

// The game uses the four skies as its weathers: clear day, dusk, night and storm.
SpaceSkySwitcher::SpaceSkySwitcher()
    : skies{MakeSky("SpaceScene1", {0.22f, 0.45f, 0.82f, 1}, {0.72f, 0.84f, 0.95f, 1}, {0.35f, 0.37f, 0.38f, 1}),
            MakeSky("SpaceScene2", {0.18f, 0.16f, 0.38f, 1}, {0.95f, 0.55f, 0.30f, 1}, {0.25f, 0.18f, 0.16f, 1}),
            MakeSky("SpaceScene3", {0.02f, 0.03f, 0.10f, 1}, {0.10f, 0.16f, 0.30f, 1}, {0.03f, 0.03f, 0.05f, 1}),
            MakeSky("SpaceScene4", {0.30f, 0.32f, 0.35f, 1}, {0.55f, 0.57f, 0.58f, 1}, {0.22f, 0.23f, 0.24f, 1})} {}

void SpaceSkySwitcher::OnStart() { SwitchToIndex(firstSceneIndex); }

// The name is empty until a switch has succeeded, so a switcher that never set a sky does not
// reset the one being rendered.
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
