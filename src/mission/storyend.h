#pragma once
// The end of an opening story sequence: keeps the HUD hidden while the story runs, offers the
// skip button after a second, and hands the player over to play on skip or on reaching the end.
#include "platform/Behaviour.h"
#include "platform/GameObject.h"

namespace rw {

class storyend : public Behaviour {
 public:
  Ref<GameObject> story;
  Ref<GameObject> gameplay;
  Ref<GameObject> player;
  Ref<GameObject> fpschar;
  Ref<GameObject> standpos;
  Ref<GameObject> controls;  // found by its tag "controls" at start

  void OnStart() override;
  void OnFrame() override;
  void OnCollision(const Collision& collision) override;
  void OnTriggerEntry(Collider& other) override;

  void Skipdelay();
  void skipall();
  void delay();

 private:
  void Contact(GameObject& other);
};

}  // namespace rw
