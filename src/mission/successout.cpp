/*
 * Passes the player's entry to EnemyKilled, so it counts only while the current objective is of
 * type Kill.
 */
#include "mission/successout.h"

#include "mission/ObjectiveHandler.h"
#include "platform/Log.h"
#include "platform/Physics.h"

namespace rw {

void successout::OnTriggerEntry(Collider& other) {
  GameObject& go = other.Owner();
  Log::Write(go.Name());
  if (!go.CompareTag("Player")) return;
  Log::Write(go.Name());
  ObjectiveHandler::instance->EnemyKilled();
}

}  // namespace rw
