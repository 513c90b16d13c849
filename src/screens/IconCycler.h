#pragma once
// What the icon cyclers share: one icon of a fixed number shown, arrows step and wrap.
#include "platform/Behaviour.h"
#include "platform/GameObject.h"

namespace rw {

class IconCycler : public Behaviour {
 public:
  List<Ref<GameObject>> icons;
  int i = 0;

  void OnStart() override;
  void arrowforward();
  void arrowbackward();
  // Wraps i into 0 .. count - 1 by one step, then shows icon i only.
  void changer();

 protected:
  explicit IconCycler(int count) : count_(count) {}

 private:
  int count_;
};

}  // namespace rw
