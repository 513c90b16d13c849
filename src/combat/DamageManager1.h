#pragma once
// Hit points for a shootable object: hits lower them, and at zero the object is swapped for a
// dead body posed bone by bone like it, and the kill is scored (five times over for the head).
#include "platform/Behaviour.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Reflect.h"
#include "platform/Transform.h"

namespace rw {

class DamageManager1 : public Behaviour {
 public:
  List<Ref<Template>> deadbody;
  int hp = 100;
  int Score = 10;

  void OnFrame() override;
  void ApplyDamage(int damage, Vec3 velosity, float distance);
  void ApplyDamage(int damage, Vec3 velosity, float distance, int suffix);
  void Dead(int suffix);
  void AfterDead(int suffix);
  static void CopyTransformsRecurse(Transform& src, GameObject& dst);

 private:
  friend void RegisterDamageTypes(Registry& r);
  float distancedamage = 0;
};

}  // namespace rw
