#include "platform/Objects.h"
#include "platform/Player.h"
#include "platform/Shooting.h"

namespace rw {

// Shown and hidden by whatever sets the moment (a level intro's objects), so it needs no timer.
void PlayerHold::OnEnable() { Hold(true); }
void PlayerHold::OnDisable() { Hold(false); }

void PlayerHold::Hold(bool on) {
  if (!player) player = FindWithTag("Player");
  GameObject* p = player.Get();
  if (!p) return;
  if (auto* motor = p->GetComponent<FirstPersonMotor>()) motor->held = on;
}

}  // namespace rw
