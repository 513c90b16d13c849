/*
 * Turns presses into tap releases. Step remembers, by pointer id, the object a press began on, and
 * hands it to Release when that press ends. The UI must have taken its presses before Step runs,
 * because OverUi decides what is dropped.
 */
#include "engine/input/TapRouter.h"

#include <set>

#include "engine/core/World.h"
#include "engine/input/PointerPicker.h"

namespace rw {

void TapRouter::Step(const InputState& input) {
  std::set<int> seen;
  for (const InputState::Pointer& p : input.Pointers()) {
    seen.insert(p.id);
    // A press that begins or ends over the UI is the UI's, never a tap on what lies behind.
    if (p.began) {
      if (GameObject* go = input.OverUi(p.id) ? nullptr : PointerPicker::At(p.position))
        pressed_[p.id] = go;
      else
        pressed_.erase(p.id);
    }
    // Tested after the beginning, so a pointer with both flags set in one frame still gives a tap.
    if (p.ended) {
      auto it = pressed_.find(p.id);
      if (it == pressed_.end()) continue;
      Ref<GameObject> target = it->second;
      pressed_.erase(it);
      if (input.OverUi(p.id)) continue;
      if (GameObject* go = target.Get(); go && go->ActiveInHierarchy()) Release(*go);
    }
  }
  // Drops presses whose pointer left the list without an end, so a reused id starts afresh.
  for (auto it = pressed_.begin(); it != pressed_.end();) it = seen.count(it->first) ? std::next(it) : pressed_.erase(it);
}

void TapRouter::Release(GameObject& object) {
  World* world = World::CurrentOrNull();
  // References are gathered first because a hook may change the component list or destroy a
  // behaviour still to come.
  std::vector<Ref<Behaviour>> behaviours;
  for (auto& c : object.Components())
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) behaviours.emplace_back(b);
  for (const Ref<Behaviour>& ref : behaviours) {
    Behaviour* b = ref.Get();
    if (!b || !b->IsActiveAndEnabled() || b->IsDestroying()) continue;
    if (world)
      world->Guard(*b, "OnTapRelease", [b] { b->OnTapRelease(); });
    else
      b->OnTapRelease();
  }
}

}  // namespace rw
