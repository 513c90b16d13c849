// The props' and menu art's behaviours. Tap behaviours also register their tap as an
// operation, so that a retained-UI button (a colour swatch, a menu entry) can stand in for a
// collider.
#include "platform/Reflect.h"
#include "scenery/ChangeRotate.h"
#include "scenery/ColorChange.h"
#include "scenery/ColorChange_undead.h"
#include "scenery/Cube_Totator.h"
#include "scenery/EdgeClimbTriggerActivate.h"
#include "scenery/ObjectRotaion.h"
#include "scenery/PlayAnimLegacy.h"
#include "scenery/PlayAnimMecanim.h"
#include "scenery/Rotate.h"
#include "scenery/TestCompression.h"
#include "scenery/imagerotate.h"
#include "scenery/naav.h"
#include "scenery/planetrotate.h"

namespace rw {

// Each chain ties a type's string name to its class, then adds member pointers for its fields and
// operations. Scenes name behaviours by these strings, so a renamed class must keep its string
// here, odd spelling included.
void RegisterSceneryTypes(Registry& r) {
  // No field to set: the rate is a constant inside OnFrame.
  r.Add<ObjectRotaion>("ObjectRotaion");
  r.Add<imagerotate>("imagerotate").Field("speed", &imagerotate::speed);
  // speed is an int, so rates are whole degrees per second, and the default 0 leaves the object
  // still.
  r.Add<planetrotate>("planetrotate").Field("speed", &planetrotate::speed);
  // An unset Target is allowed and means no orbit. The late step drives this type, so it has no
  // operation.
  r.Add<Rotate>("Rotate").Field("Target", &Rotate::Target).Field("RotationFactor", &Rotate::RotationFactor);
  // RotateObject must be set, as the tap dereferences it directly. A RotationAdditive left at 0
  // makes the tap change nothing.
  r.Add<ChangeRotate>("ChangeRotate")
      .Field("RotateObject", &ChangeRotate::RotateObject)
      .Field("RotationAdditive", &ChangeRotate::RotationAdditive)
      .Field("Substract", &ChangeRotate::Substract)
      .Op("OnTapRelease", &ChangeRotate::OnTapRelease);
  // Both glow textures matter even for an unlit choice, because the tap sets TextureIlum before it
  // falls back to TextureNoilum.
  r.Add<ColorChange>("ColorChange")
      .Field("ColorTexture", &ColorChange::ColorTexture)
      .Field("ColorMaterial", &ColorChange::ColorMaterial)
      .Field("SetLightOn", &ColorChange::SetLightOn)
      .Field("CharLight", &ColorChange::CharLight)
      .Field("TextureIlum", &ColorChange::TextureIlum)
      .Field("TextureNoilum", &ColorChange::TextureNoilum)
      .Field("LightColor", &ColorChange::LightColor)
      .Op("OnTapRelease", &ColorChange::OnTapRelease);
  // Swatches of one row need the same three elements, or a tap would leave another swatch's mark
  // standing.
  r.Add<ColorChange_undead>("ColorChange_undead")
      .Field("ColorTexture", &ColorChange_undead::ColorTexture)
      .Field("ColorMaterial", &ColorChange_undead::ColorMaterial)
      .Field("ColorMaterial2", &ColorChange_undead::ColorMaterial2)
      .Field("ColorNormal", &ColorChange_undead::ColorNormal)
      .Field("ColorSelect", &ColorChange_undead::ColorSelect)
      .Field("Element1", &ColorChange_undead::Element1)
      .Field("Element2", &ColorChange_undead::Element2)
      .Field("Element3", &ColorChange_undead::Element3)
      .Op("OnTapRelease", &ColorChange_undead::OnTapRelease);
  // OnUpdate overrides nothing and the class never calls it itself, so it is registered to be
  // callable by name; the label's return to normal depends on that call.
  r.Add<PlayAnimMecanim>("PlayAnimMecanim")
      .Field("_animator", &PlayAnimMecanim::_animator)
      .Field("AnimText", &PlayAnimMecanim::AnimText)
      .Field("AnimCode", &PlayAnimMecanim::AnimCode)
      .Op("OnTapRelease", &PlayAnimMecanim::OnTapRelease)
      .Op("OnUpdate", &PlayAnimMecanim::OnUpdate);
  r.Add<PlayAnimLegacy>("PlayAnimLegacy")
      .Field("Char", &PlayAnimLegacy::Char)
      .Field("CharAnim", &PlayAnimLegacy::CharAnim)
      .Op("OnTapRelease", &PlayAnimLegacy::OnTapRelease);
  // Entry of a collider drives this one, so it offers no tap operation.
  r.Add<EdgeClimbTriggerActivate>("EdgeClimbTriggerActivate")
      .Field("triggerToActivate", &EdgeClimbTriggerActivate::triggerToActivate);
  // These three classes are empty, but scenes name them, so the names still have to resolve.
  r.Add<Cube_Totator>("Cube_Totator");
  r.Add<naav>("naav");
  r.Add<TestCompression>("TestCompression");
}

}  // namespace rw
