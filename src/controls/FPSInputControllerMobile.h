#pragma once
// Turns the on-screen controls into the shooting kit's actions every frame: look and move from
// the joystick kit's axes, jump, shooting from a touch zone and from "Fire1" (gated by the bullet
// counter), scope zoom from a zone and from "Fire2", the zoom level from a slider.
#include "controls/TouchScreenVal1.h"
#include "platform/Behaviour.h"
#include "platform/GameObject.h"
#include "platform/Shooting.h"
#include "platform/UI.h"

namespace rw {

class FPSInputControllerMobile : public Behaviour {
 public:
  // The shooting kit keeps it equal to the current magazine; the same storage under this name.
  static inline int& bulletCount = GunHandling::bulletCount;

  TouchScreenVal1 touchMove;
  TouchScreenVal1 touchAim;
  TouchScreenVal1 touchShoot;
  TouchScreenVal1 touchZoom;
  TouchScreenVal1 touchJump;
  Ref<Slider> slider;
  bool zoom = false;
  Ref<Texture> ImgButton;
  float TouchSensMult = 0.05f;
  Ref<GameObject> bulletButton;
  Ref<GameObject> NoBullet;
  Ref<Text> showBullet;

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void SetFalse();
  void changeZoom();
  void ActiveButton();

 private:
  friend void RegisterPlayerControlTypes(Registry& r);
  void PlaceZones();
  Ref<GunHandling> gunHanddle;
  Ref<FirstPersonMotor> FPSmotor;
  int lastvalue = 0;
};

}  // namespace rw
