/*
 * Looks up the aircraft's own parts in OnCreate, so that OnStart can hand the cockpit cameras from
 * Indicate to the scene's FollowView.
 */
#include "combat/PlayerManager.h"

#include "platform/Objects.h"

namespace rw {

void PlayerManager::OnCreate() {
  Indicate = GetComponent<CockpitHud>();
  PlayerControl = GetComponent<FlightControl>();
}

void PlayerManager::OnStart() {
  FollowView* view = FindObjectOfType<FollowView>();
  if (!view) return;
  if (!view->target) view->target = &Owner();
  for (const Ref<Camera>& cam : Indicate->cockpitCameras)
    if (cam) view->AddCamera(&cam->Owner());
}

}  // namespace rw
