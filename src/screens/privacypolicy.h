#pragma once
// Opens and closes the scrolling privacy notice.
#include "platform/Behaviour.h"
#include "platform/GameObject.h"

namespace rw {

class privacypolicy : public Behaviour {
 public:
  Ref<GameObject> scrollview;
  Ref<GameObject> crossbt;
  Ref<GameObject> privacyButton;

  void OnPrivacyButtonClicked();
  void OnExitButtonClicked();
};

}  // namespace rw
