/*
 * Logs whatever enters, then goes straight to GameDialogs for an object tagged "fail", without
 * passing through GameManager1.
 */
#include "mission/failchecker.h"

#include "mission/GameDialogs.h"
#include "platform/Log.h"
#include "platform/Physics.h"

namespace rw {

void failchecker::OnTriggerEntry(Collider& other) {
  GameObject& go = other.Owner();
  Log::Write("Collision is" + go.Name());
  if (go.CompareTag("fail")) GameDialogs::instance->Dia_Failed();
}

}  // namespace rw
