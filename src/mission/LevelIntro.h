#pragma once
// The level's intro: shows its objects for a while, then hands over to the objective list and
// removes itself, so that it runs once per scene.
#include "platform/Behaviour.h"
#include "platform/GameObject.h"
#include "platform/Render.h"

namespace rw {

class LevelIntro : public Behaviour {
 public:
  Ref<Camera> Cam;
  List<Ref<GameObject>> ToEnable;
  Ref<GameObject> CamDummie;  // may be unassigned
  bool DontRotate = false;
  float delay = 0;

  void OnEnable() override;
  void EndIt();
};

}  // namespace rw
