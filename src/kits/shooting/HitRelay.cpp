#include <cmath>

#include "kits/KitLinks.h"
#include "platform/Objects.h"
#include "platform/Shooting.h"

namespace rw {

void HitRelay::OnStart() {
  if (!root) {
    Transform* t = &GetTransform();
    while (t->Parent()) t = t->Parent();
    root = &t->Owner();
  }
  if (!damageManager) {
    Component* c = kit::ComponentOn(*root, "DamageManager1");
    if (!c) c = kit::ComponentOn(*root, "NpcHealth");
    damageManager = dynamic_cast<Behaviour*>(c);
  }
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
