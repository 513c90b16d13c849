#pragma once
// Tapping the object swaps which of two weapon models is shown.
#include "platform/Behaviour.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Render.h"

namespace rw {

class SwitchWeapon : public Behaviour {
 public:
  Ref<GameObject> weapon1;
  Ref<GameObject> weapon2;
  Rect weaponButton;
  Ref<Texture> button1;
  Ref<Texture> button2;

  void OnTapRelease() override;
};

}  // namespace rw
