#pragma once
// Tells the player, once a run, that the saved progress could not be read and was kept aside,
// so that a fresh start is not mistaken for lost progress.
#include "platform/Audio.h"
#include "platform/Behaviour.h"
#include "platform/GameObject.h"
#include "platform/UI.h"

namespace rw {

class StoreNotice : public Behaviour {
 public:
  Ref<GameObject> panel;
  Ref<Text> message;
  Ref<AudioClip> buttonSound;

  // Whether the notice of this run was already shown; the moved-aside file stays reported for
  // the whole run, so the main menu must not show it again on every visit.
  static inline bool shown = false;

  void OnStart() override;
  void OnOk();
};

}  // namespace rw
