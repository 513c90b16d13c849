#pragma once
// The space-scene kit's sky switcher: a set of named skies, one of which shows. Switching by
// name sets the render sky (platform/Sky.h); the first-scene index picks the sky at start.
#include <string>
#include <string_view>

#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/Sky.h"

namespace rw {

struct SpaceSky {
  std::string name;
  Color top{0, 0, 0, 1};
  Color horizon{0, 0, 0, 1};
  Color bottom{0, 0, 0, 1};
};

class SpaceSkySwitcher : public Behaviour {
 public:
  SpaceSkySwitcher();

  int firstSceneIndex = 0;
  // "SpaceScene1" .. "SpaceScene4" unless the scene gives others.
  List<SpaceSky> skies;
  std::string current;  // name of the sky shown, "" before the first switch

  // Shows the sky of firstSceneIndex (a diagnostic when there is none).
  void OnStart() override;
  // The sky goes back to the default when its switcher goes.
  void OnDestroy() override;

  // False, with a diagnostic, for a name that is not one of the skies.
  bool SwitchTo(std::string_view name);
  void SwitchSky(std::string name) { SwitchTo(name); }
  void SwitchToIndex(int index);
};

}  // namespace rw
