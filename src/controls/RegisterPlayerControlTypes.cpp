#include "controls/FPSInputControllerMobile.h"
#include "controls/TouchScreenVal1.h"
#include "platform/Reflect.h"

namespace rw {

void RegisterPlayerControlTypes(Registry& r) {
  RegisterTouchScreenVal1(r);
  using F = FPSInputControllerMobile;
  r.Add<F>("FPSInputControllerMobile")
      .Private("gunHanddle", &F::gunHanddle)
      .Private("FPSmotor", &F::FPSmotor)
      .Field("touchMove", &F::touchMove)
      .Field("touchAim", &F::touchAim)
      .Field("touchShoot", &F::touchShoot)
      .Field("touchZoom", &F::touchZoom)
      .Field("touchJump", &F::touchJump)
      .Field("slider", &F::slider)
      .Field("zoom", &F::zoom)
      .Field("ImgButton", &F::ImgButton)
      .Field("TouchSensMult", &F::TouchSensMult)
      .Private("lastvalue", &F::lastvalue)
      .Field("bulletButton", &F::bulletButton)
      .Field("NoBullet", &F::NoBullet)
      .Field("showBullet", &F::showBullet)
      .Op("SetFalse", &F::SetFalse)
      .Op("changeZoom", &F::changeZoom)
      .Op("ActiveButton", &F::ActiveButton)
      .Static("bulletCount", &GunHandling::bulletCount);
}

}  // namespace rw
