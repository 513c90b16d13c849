/*
 * Colours the mark of the current choice and resets the rest, both at start and after a press.
 */
#include "screens/ChoiceMarks.h"

#include <algorithm>

#include "progress/SettingsStore.h"

namespace rw {

void ChoiceMarks::OnStart() { Mark(SettingsStore::ReadInt(key)); }

void ChoiceMarks::Mark(int choice) {
  if (marks.empty()) return;
  // The empty test must come first: with no marks the upper bound would be -1, below the lower
  // one, which std::clamp does not allow.
  choice = std::clamp(choice, 0, marks.Count() - 1);
  for (int i = 0; i < marks.Count(); ++i)
    if (Image* image = marks[i].Get()) image->color = i == choice ? selected : normal;
}

}  // namespace rw
