#include "engine/core/RegisterEngineTypes.h"

namespace rw {

void RegisterCoreTypes(Registry& r) {
  r.Add<Component, Component>("Component");
  // A property, so that every write (scene file, drive, kit) runs the enable or disable moment
  // once, and none when the value does not change.
  r.Add<Behaviour, Component>("Behaviour")
      .Property("enabled", [](const Behaviour& b) { return b.Enabled(); },
                [](Behaviour& b, bool on) { b.SetEnabled(on); })
      .Info()
      .create = nullptr;
  r.Add<Transform, Component>("Transform").Info().create = nullptr;
}

}  // namespace rw
