#include <cmath>

#include "kits/KitLinks.h"
#include "platform/Objects.h"
#include "platform/Shooting.h"

namespace rw {

namespace {
Component* DamageOn(GameObject& go) {
  Component* c = kit::ComponentOn(go, "DamageManager1");
  return c ? c : kit::ComponentOn(go, "NpcHealth");
}
}  // namespace

void HitRelay::OnStart() {
  if (!root) {
    // The nearest object up from here that takes damage: a zombie placed under a level's group
    // has the group, not itself, as its topmost parent.
    Transform* t = &GetTransform();
    while (t->Parent() && !DamageOn(t->Owner())) t = t->Parent();
    root = &t->Owner();
  }
  if (!damageManager) damageManager = dynamic_cast<Behaviour*>(DamageOn(*root));
}

void HitRelay::Hit(float damage, Vec3 direction, float force, float distance, Vec3 point) {
  ++hits;
  Behaviour* target = damageManager.Get();
  if (!target) return;
  const float dealt = damage * multiplier;
  if (target->TypeName() == "DamageManager1") {
    Vec3 v = direction * force;
    CallOperation(*target, "ApplyDamage",
                  {static_cast<std::int64_t>(std::isfinite(dealt) ? std::trunc(dealt) : 0), kit::Vec(v.x, v.y, v.z),
                   static_cast<double>(distance), static_cast<std::int64_t>(suffix)});
  } else {
    Vec3 f = direction * force;
    CallOperation(*target, "ApplyDamage",
                  {static_cast<double>(dealt), kit::Vec(point.x, point.y, point.z), kit::Vec(f.x, f.y, f.z), false});
  }
}

}  // namespace rw
