#include "controls/FPSInputControllerMobile.h"

#include "platform/Format.h"
#include "platform/Log.h"
#include "platform/Numeric.h"
#include "platform/Time.h"
#include "platform/VirtualInput.h"

namespace rw {

void FPSInputControllerMobile::OnCreate() {
  FPSmotor = GetComponent<FirstPersonMotor>();
  gunHanddle = GetComponent<GunHandling>();
  // The zones are placed again once the scene's values are in.
  PlaceZones();
}

void FPSInputControllerMobile::PlaceZones() {
  for (TouchScreenVal1* z : {&touchMove, &touchAim, &touchShoot, &touchZoom, &touchJump}) z->Initial();
}

void FPSInputControllerMobile::OnStart() {
  zoom = false;
  slider->Owner().SetActive(false);
  Time::SetTargetFrameRate(60);
  showBullet->text = Format::Int(bulletCount);
}

void FPSInputControllerMobile::OnFrame() {
  // Placed afresh each frame, so the zones follow a window that changed size.
  PlaceZones();
  FPSmotor->SetAim({VirtualInput::Axis("Mouse X"), VirtualInput::Axis("Mouse Y")});
  FPSmotor->Move({VirtualInput::Axis("Horizontal"), 0, VirtualInput::Axis("Vertical")});
  touchAim.OnDragDirection(true);
  touchMove.OnTouchDirection(false);
  // The on-screen jump button feeds "Jump" as the platform's key does.
  FPSmotor->SetJump(VirtualInput::Button("Jump"));
  if (touchShoot.OnTouchPress()) gunHanddle->Shoot();
  if (touchZoom.OnTouchRelease()) {
    gunHanddle->ToggleZoom();
    zoom = !zoom;
  }
  if (slider->Owner().ActiveSelf() != zoom) slider->Owner().SetActive(zoom);
  if (VirtualInput::ButtonDown("Fire1")) {
    if (bulletCount < 1) {
      Log::Write("Dont shoot ");
      showBullet->Owner().SetActive(false);
      NoBullet->SetActive(true);
      CallLater("SetFalse", 2);
    } else {
      gunHanddle->Shoot();
      showBullet->text = Format::Int(bulletCount);
    }
  }
  if (VirtualInput::ButtonDown("Fire2")) {
    gunHanddle->ToggleZoom();
    zoom = !zoom;
  }
  // Held fire, zone shots, reloads and switches change the magazine outside the step above.
  showBullet->text = Format::Int(bulletCount);
}

void FPSInputControllerMobile::SetFalse() { NoBullet->SetActive(false); }

void FPSInputControllerMobile::changeZoom() {
  const int v = num::TruncToInt(slider->Value());
  if (v < lastvalue)
    for (int i = 0; i < lastvalue - v; ++i) gunHanddle->AdjustZoom(-1);
  else if (v > lastvalue)
    for (int i = 0; i < v - lastvalue; ++i) gunHanddle->AdjustZoom(1);
  lastvalue = v;
}

void FPSInputControllerMobile::ActiveButton() {
  if (auto* b = bulletButton->GetComponent<TouchButton>()) b->SetEnabled(true);
}

}  // namespace rw
