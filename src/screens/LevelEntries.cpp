/*
 * Opens level buttons. Repeating a call gives the same result, so screens can run it on every
 * frame.
 */
#include "screens/LevelEntries.h"

#include "platform/UI.h"

namespace rw {

void LevelEntries::MakeInteractable(const Ref<GameObject>& entry) {
  auto* button = entry->GetComponent<Button>();
  if (!button) throw MissingReferenceError("level entry " + entry->Name() + " has no Button");
  button->interactable = true;
}

void LevelEntries::Unlock(const Ref<GameObject>& entry) {
  // Goes first, so an entry without a button throws while its lock icon is still showing.
  MakeInteractable(entry);
  entry->GetTransform().GetChild(0).Owner().SetActive(false);
}

void LevelEntries::UnlockFirst(const List<Ref<GameObject>>& entries, int count) {
  // A count of 3 opens entries 0, 1 and 2, and 0 opens none. Entries before a failing one stay
  // open.
  for (int i = 0; i < count; ++i) Unlock(entries[i]);
}

}  // namespace rw
