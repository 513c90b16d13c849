/*
 * Shows the story first, then a delayed call swaps it for gameplay and controls.
 */
#include "screens/levelstarter.h"

namespace rw {

void levelstarter::OnStart() {
  startstory->SetActive(true);
  CallLater("Gameplayload", 20);
}

void levelstarter::Gameplayload() {
  startstory->SetActive(false);
  gameplay->SetActive(true);
  controls->SetActive(true);
}

}  // namespace rw
