/*
 * Takes hit points off an object and, once they are used up, puts a posed dead body in its place
 * and reports the kill. A hit that names a suffix goes to Dead at once with that body index, while
 * a hit without one only lowers hp and leaves it to the next OnFrame to draw a body.
 */
#include "combat/DamageManager1.h"

#include "platform/Numeric.h"
#include "platform/Objects.h"
#include "platform/Random.h"
#include "platform/Shooting.h"

namespace rw {

void DamageManager1::OnFrame() {
  if (hp > 0) return;
  Dead(deadbody.empty() ? 0 : Random::Range(0, deadbody.Count()));
}

void DamageManager1::ApplyDamage(int damage, Vec3 velosity, float distance) {
  // Hits on something already dead are dropped, so distancedamage keeps the distance of the
  // killing hit for AfterDead.
  if (hp <= 0) return;
  hp = num::Sub(hp, damage);
  distancedamage = distance;
}

void DamageManager1::ApplyDamage(int damage, Vec3 velosity, float distance, int suffix) {
  if (hp <= 0) return;
  hp = num::Sub(hp, damage);
  distancedamage = distance;
  if (hp <= 0) Dead(suffix);
}

void DamageManager1::Dead(int suffix) {
  if (suffix >= 0 && !deadbody.empty() && suffix < deadbody.Count()) {
    Transform& self = GetTransform();
    GameObject& body = Instantiate(deadbody[suffix], self.Position(), self.Rotation());
    CopyTransformsRecurse(self, body);
    Destroy(body, 5);
    Destroy(Owner(), 1);
    Owner().SetActive(false);
  } else if (deadbody.empty()) {
    // Nothing would ever remove an object without a dead body, and its death check would score
    // it again every frame: it leaves like one that has a body.
    Destroy(Owner(), 1);
    Owner().SetActive(false);
  }
  AfterDead(suffix);
}

void DamageManager1::AfterDead(int suffix) {
  // With Score at 10, suffix 2 earns 50 points and any other index earns 10.
  const int points = suffix == 2 ? num::Mul(Score, 5) : Score;
  if (ScoreKeeper* keeper = FindObjectOfType<ScoreKeeper>()) keeper->AddKill(points, distancedamage);
}

// Pairs children by name, first match first; a child without a namesake keeps its place under its
// parent. Each parent is posed before its children, because moving it afterwards would carry them
// along.
void DamageManager1::CopyTransformsRecurse(Transform& src, GameObject& dst) {
  Transform& d = dst.GetTransform();
  d.SetPosition(src.Position());
  d.SetRotation(src.Rotation());
  for (Transform* c : std::vector<Transform*>(d.Children())) {
    for (Transform* s : src.Children()) {
      if (s->Owner().Name() == c->Owner().Name()) {
        CopyTransformsRecurse(*s, c->Owner());
        break;
      }
    }
  }
}

}  // namespace rw
