/*
 * Feeds entry and exit into one Contact step, whose flag becomes fireset's active state; objects
 * without the "Player" tag are logged and change nothing.
 */
#include "mission/triggerattack.h"

#include "platform/Log.h"
#include "platform/Physics.h"

namespace rw {

void triggerattack::OnTriggerEntry(Collider& other) { Contact(other, true); }

void triggerattack::OnTriggerExit(Collider& other) { Contact(other, false); }

void triggerattack::Contact(Collider& other, bool inside) {
  GameObject& go = other.Owner();
  Log::Write(go.Name());
  if (!go.CompareTag("Player")) return;
  Log::Write(go.Name());
  fireset->SetActive(inside);
}

}  // namespace rw
