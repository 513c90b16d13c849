#pragma once
// Level entries of the selection screens: an object with a button whose first child is the
// lock icon. The screens only ever unlock them.
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace rw {

class LevelEntries {
 public:
  // Throws MissingReferenceError when the entry is missing or has no button.
  static void MakeInteractable(const Ref<GameObject>& entry);
  // Interactable, and the lock icon (first child) hidden. Throws when the entry is missing,
  // has no button or has no child.
  static void Unlock(const Ref<GameObject>& entry);
  // Entries 0 .. count - 1; stops with IndexOutOfRangeError at the first index the list lacks.
  static void UnlockFirst(const List<Ref<GameObject>>& entries, int count);
};

}  // namespace rw
