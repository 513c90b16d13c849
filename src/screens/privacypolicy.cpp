/*
 * Swaps the open button for the notice and its close button; the two handlers undo each other
 * exactly.
 */
#include "screens/privacypolicy.h"

namespace rw {

void privacypolicy::OnPrivacyButtonClicked() {
  scrollview->SetActive(true);
  crossbt->SetActive(true);
  privacyButton->SetActive(false);
}

void privacypolicy::OnExitButtonClicked() {
  scrollview->SetActive(false);
  crossbt->SetActive(false);
  privacyButton->SetActive(true);
}

}  // namespace rw
