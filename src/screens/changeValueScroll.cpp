/*
 * Sets how its own object's ScrollView bounces, slows down and scrolls, once at start and on
 * mobile devices only; a missing ScrollView throws.
 */
#include "screens/changeValueScroll.h"

#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/UI.h"

namespace rw {

void changeValueScroll::OnStart() {
  if (!Device::IsMobile()) return;
  auto* view = GetComponent<ScrollView>();
  if (!view) throw MissingReferenceError("no ScrollView on " + Owner().Name());
  view->elasticity = 0.05f;
  view->decelerationRate = 0.2f;
  view->scrollSensitivity = 0.5f;
  Log::Write("mobile");
}

}  // namespace rw
