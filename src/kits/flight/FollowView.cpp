/*
 * Switches between an aircraft's cameras and moves the chase view behind its target. The list
 * starts with this object itself, unless it was filled beforehand, and slot 0 is where Show lands
 * when a camera is missing. OnLateStep handles the switch key first, then drops a lost camera, and
 * last places and turns the view.
 */
#include <cmath>

#include "platform/Flight.h"
#include "platform/Input.h"
#include "platform/Time.h"
#include "platform/VirtualInput.h"

namespace rw {

void FollowView::AddCamera(GameObject* camera) {
  if (!camera) return;
  if (cameras.empty()) cameras.push_back(&Owner());
  for (auto& c : cameras)
    if (c.Get() == camera) return;
  cameras.push_back(camera);
  // Showing the current view again switches the newcomer off until its turn comes.
  Show(current);
}

void FollowView::Show(int index) {
  if (cameras.empty()) cameras.push_back(&Owner());
  if (index < 0 || index >= cameras.Count() || !cameras[index]) index = 0;
  current = index;
  for (int i = 0; i < cameras.Count(); ++i) {
    GameObject* o = cameras[i].Get();
    if (!o) continue;
    if (i == current) o->SetTag("MainCamera");
    if (auto* cam = o->GetComponent<Camera>()) cam->SetEnabled(i == current);
  }
}

void FollowView::Next() {
  if (cameras.empty()) return;
  for (int step = 1; step <= cameras.Count(); ++step) {
    // The remainder wraps round: with three cameras, slot 2 is followed by 3 % 3 = 0. Empty slots
    // are passed over.
    int i = (current + step) % cameras.Count();
    if (cameras[i]) {
      Show(i);
      return;
    }
  }
}

void FollowView::OnStart() { Show(current); }

void FollowView::OnLateStep() {
  if ((!switchKey.empty() && Input::GetKeyDown(switchKey)) || VirtualInput::ButtonDown("View")) Next();
  // A cockpit camera goes with its aircraft; the chase view takes over.
  if (current != 0 && (current >= cameras.Count() || !cameras[current] || cameras[current]->IsDestroying())) Show(0);
  GameObject* t = target.Get();
  if (!t || t->IsDestroying()) return;
  const Transform& tt = t->GetTransform();
  // Mixing the two up directions makes the view lean with a bank, but less than the aircraft does.
  const Vec3 up = glm::normalize(tt.Up() + math::Up());
  const Vec3 desired = -tt.Forward() * distance + up * height;
  Transform& self = GetTransform();
  Vec3 offset = self.Position() - tt.Position();
  const float dt = Time::Delta();
  // The offset from the target is smoothed, not the position, so speed adds no lag.
  if (!placed_) {
    // The first placement jumps straight to its spot instead of gliding in from wherever the
    // object stood.
    offset = desired;
    placed_ = true;
  } else if (dt > 0) {
    // The exponential keeps the smoothing independent of the frame rate: smoothing 5 and a step of
    // 0.02 close about 9.5 percent of the gap.
    offset = math::Lerp(offset, desired, 1 - std::exp(-smoothing * dt));
  }
  self.SetPosition(tt.Position() + offset);
  const Vec3 look = tt.Position() + tt.Forward() * lookAhead - self.Position();
  if (glm::length(look) > 1e-3f) self.SetRotation(math::LookRotation(look, up));
}

}  // namespace rw
