#include "mission/ModeText.h"

#include "platform/UI.h"
#include "progress/ProgressRules.h"
#include "progress/SettingsStore.h"

namespace rw {

void ModeText::OnEnable() {
  auto* text = GetComponent<Text>();
  if (!text) return;
  // Two modes at 1 (after a return to the main menu): the level was built for the higher one.
  for (int mode = 4; mode >= 1; --mode) {
    if (SettingsStore::ReadInt(ProgressRules::ModeKey(mode)) != 1) continue;
    if (mode <= texts.Count() && !texts[mode - 1].empty()) text->text = texts[mode - 1];
    return;
  }
}

}  // namespace rw
