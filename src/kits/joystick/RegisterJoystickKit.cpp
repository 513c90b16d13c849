/*
 * Describes the on-screen touch controls to the registry, the shared base first and then the three
 * kinds built on it.
 */
#include "kits/RegisterKitTypes.h"
#include "platform/VirtualInput.h"

namespace rw {

void RegisterJoystickKit(Registry& r) {
  using C = TouchControl;
  // Entries common to all touch controls stand here once; the types below name C as their base
  // instead of repeating them.
  r.Add<C>("TouchControl")
      .Field("anchor", &C::anchor)
      .Field("offset", &C::offset)
      .Field("size", &C::size)
      .Field("background", &C::background)
      .Field("knob", &C::knob)
      .Field("tint", &C::tint)
      .Field("pressedTint", &C::pressedTint)
      .Field("label", &C::label)
      .Field("drawWhilePaused", &C::drawWhilePaused)
      .Field("matchShorterSide", &C::matchShorterSide)
      .Private("finger", &C::finger);
  r.Add<TouchStick, C>("TouchStick")
      .Field("horizontalAxis", &TouchStick::horizontalAxis)
      .Field("verticalAxis", &TouchStick::verticalAxis)
      .Field("radius", &TouchStick::radius)
      .Private("value", &TouchStick::value);
  r.Add<TouchLook, C>("TouchLook")
      .Field("horizontalAxis", &TouchLook::horizontalAxis)
      .Field("verticalAxis", &TouchLook::verticalAxis)
      .Field("sensitivity", &TouchLook::sensitivity)
      .Private("value", &TouchLook::value);
  // The presses count grows by one with each press and stays, whereas down lasts a single frame.
  r.Add<TouchButton, C>("TouchButton")
      .Field("buttonName", &TouchButton::buttonName)
      .Private("held", &TouchButton::held)
      .Private("down", &TouchButton::down)
      .Private("presses", &TouchButton::presses);
}

}  // namespace rw
