/*
 * Decides by weapon1 alone, so a tap with both shown leaves weapon2.
 */
#include "controls/SwitchWeapon.h"

namespace rw {

void SwitchWeapon::OnTapRelease() {
  if (weapon1->ActiveInHierarchy()) {
    weapon2->SetActive(true);
    weapon1->SetActive(false);
  } else {
    weapon1->SetActive(true);
    weapon2->SetActive(false);
  }
}

}  // namespace rw
