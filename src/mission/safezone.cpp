/*
 * Logs what enters and removes only objects tagged "Asteroid".
 */
#include "mission/safezone.h"

#include "platform/Log.h"
#include "platform/Objects.h"
#include "platform/Physics.h"

namespace rw {

void safezone::OnTriggerEntry(Collider& other) {
  GameObject& go = other.Owner();
  // A copy, so the last log line does not read the name from a destroyed object.
  std::string name = go.Name();
  Log::Write(name);
  if (!go.CompareTag("Asteroid")) return;
  Log::Write(name);
  go.SetActive(false);
  Destroy(go);
  Log::Write(name);
}

}  // namespace rw
