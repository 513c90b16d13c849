#pragma once
// Tap release on objects: a press, by touch or the mouse, that began over an object ends
// (wherever the pointer then is), and that object's behaviours get their tap-release hook.
#include <map>

#include "engine/input/InputState.h"
#include "platform/GameObject.h"

namespace rw {

class TapRouter {
 public:
  // Frame step 5.
  void Step(const InputState& input);
  void Reset() { pressed_.clear(); }
  // Runs the tap-release hooks of the object's live behaviours, each guarded.
  static void Release(GameObject& object);

 private:
  std::map<int, Ref<GameObject>> pressed_;
};

}  // namespace rw
