/*
 * Shows a panel naming what the unreadable progress was kept as, at most once a run, and hides it
 * when the player presses OK.
 */
#include "screens/StoreNotice.h"

#include "platform/Store.h"
#include "screens/ClickSound.h"

namespace rw {

void StoreNotice::OnStart() {
  const std::string keptAs = Store::MovedAsideName();
  if (shown || keptAs.empty()) return;
  shown = true;
  message->text = "Your saved progress could not be read. It was kept as " + keptAs + ", and a new game was started.";
  panel->SetActive(true);
}

void StoreNotice::OnOk() {
  PlayClick(*this, buttonSound);
  panel->SetActive(false);
}

}  // namespace rw
