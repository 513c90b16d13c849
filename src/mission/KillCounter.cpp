/*
 * Each frame writes the objective handler's kill tally to the text, and skips the frame while
 * either is missing.
 */
#include "mission/KillCounter.h"

#include "mission/LevelManger.h"
#include "mission/ObjectiveHandler.h"

namespace rw {

void KillCounter::OnFrame() {
  ObjectiveHandler* objectives = ObjectiveHandler::instance.Get();
  if (!objectives || !text) return;
  KillTally tally{total, lastEnemies, lastProgress, totalProgress, fresh};
  text->text = tally.Text(*objectives);
}

}  // namespace rw
