/*
 * Shows the intro objects when enabled, then after the delay hides them, starts the objectives and
 * destroys this component.
 */
#include "mission/LevelIntro.h"

#include "mission/MissionShared.h"
#include "mission/ObjectiveHandler.h"
#include "platform/Objects.h"

namespace rw {

void LevelIntro::OnEnable() {
  if (CamDummie && DontRotate) Cam->GetTransform().SetRotation(CamDummie->GetTransform().Rotation());
  for (auto& go : ToEnable) Show(go, true);
  // The call is made by name, so renaming EndIt means changing this string too.
  CallLater("EndIt", delay);
}

void LevelIntro::EndIt() {
  for (auto& go : ToEnable) Show(go, false);
  ObjectiveHandler::instance->InitObjeiveMech();
  Destroy(*this);
}

}  // namespace rw
