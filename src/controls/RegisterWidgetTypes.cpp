// The small HUD and diagnostic widgets. Tap behaviours also register their tap as an
// operation, so that a retained-UI button can stand in for a collider.
#include "controls/FPSDisplay.h"
#include "controls/FPSReader.h"
#include "controls/RadialProgressBar.h"
#include "controls/SwitchWeapon.h"
#include "platform/Reflect.h"

namespace rw {

void RegisterWidgetTypes(Registry& r) {
  r.Add<FPSReader>("FPSReader")
      .Private("deltaTime", &FPSReader::deltaTime)
      .Private("FPSec", &FPSReader::FPSec)
      .Private("fps", &FPSReader::fps)
      .Private("SecCount", &FPSReader::SecCount)
      .Private("AvgFPS", &FPSReader::AvgFPS)
      .Private("TotFps", &FPSReader::TotFps)
      .Static("_Instance", &FPSReader::_Instance);

  r.Add<FPSDisplay>("FPSDisplay").Private("deltaTime", &FPSDisplay::deltaTime);

  r.Add<RadialProgressBar>("RadialProgressBar")
      .Field("image", &RadialProgressBar::image)
      .Field("loadingpercent", &RadialProgressBar::loadingpercent);

  r.Add<SwitchWeapon>("SwitchWeapon")
      .Field("weapon1", &SwitchWeapon::weapon1)
      .Field("weapon2", &SwitchWeapon::weapon2)
      .Field("weaponButton", &SwitchWeapon::weaponButton)
      .Field("button1", &SwitchWeapon::button1)
      .Field("button2", &SwitchWeapon::button2)
      .Op("OnTapRelease", &SwitchWeapon::OnTapRelease);
}

}  // namespace rw
