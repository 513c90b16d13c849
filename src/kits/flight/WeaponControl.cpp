#include "platform/Flight.h"
#include "platform/Time.h"

namespace rw {

Launcher* WeaponControl::Current() const {
  if (currentWeapon < 0 || currentWeapon >= launchers.Count()) return nullptr;
  return launchers[currentWeapon].Get();
}

void WeaponControl::SwitchWeapon() {
  if (launchers.empty()) return;
  currentWeapon = currentWeapon + 1 >= launchers.Count() || currentWeapon < 0 ? 0 : currentWeapon + 1;
}

void WeaponControl::Select(int index) {
  if (index >= 0 && index < launchers.Count()) currentWeapon = index;
}

void WeaponControl::OnFrame() {
  const float dt = Time::Delta();
  if (!(dt > 0)) return;
  for (int i = 0; i < launchers.Count(); ++i)
    if (Launcher* l = launchers[i].Get()) l->Tick(dt, i == currentWeapon, firing && i == currentWeapon);
  Launcher* l = Current();
  if (!l || !firing) return;
  // Several shots in one long frame keep the rate exact; the cap holds off absurd rates.
  for (int shots = 0; shots < 16 && l->TryFire(); ++shots) {
  }
}

}  // namespace rw
