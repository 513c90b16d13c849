/*
 * Holds one gun's ammunition, timing and spread, and resolves its shots. GunHandling calls Fire
 * with the view's axes; Fire spends a round, casts each pellet through CastShot and passes recoil
 * to the motor and the pivot. OnFrame runs down the cooldown, muzzle flash and reload, so none of
 * them advance while the clock is stopped.
 */
#include <algorithm>
#include <cmath>

#include "kits/KitLinks.h"
#include "platform/Objects.h"
#include "platform/Npc.h"
#include "platform/Player.h"
#include "platform/Random.h"
#include "platform/Shooting.h"
#include "platform/Time.h"

namespace rw {

namespace {
// The damage component a shot reaches: its own object's, else the nearest parent's.
Component* OnObjectOrParents(GameObject& go, std::string_view type) {
  // Starts at the object itself, so the nearest match wins over one higher up.
  for (Transform* t = &go.GetTransform(); t; t = t->Parent())
    if (Component* c = kit::ComponentOn(t->Owner(), type)) return c;
  return nullptr;
}
Transform& RootOf(Transform& t) {
  Transform* r = &t;
  while (r->Parent()) r = r->Parent();
  return *r;
}
}  // namespace

GunHandling* Gun::Handling() const { return Owner().GetComponentInParent<GunHandling>(); }

void Gun::OnEnable() {
  // Drops time left over from before, so a newly drawn gun starts with no credit towards its next
  // shot.
  cooldown = std::max(cooldown, 0.0f);
  if (muzzleFlash) muzzleFlash->SetActive(false);
}

void Gun::OnDisable() {
  // Putting the gun away abandons its reload.
  reloading = false;
  reloadLeft = 0;
  burst = 0;
  if (muzzleFlash) muzzleFlash->SetActive(false);
}

// With spread 1, spreadPerShot 0.5, maxSpread 2 and a burst of 4, the sum 3 is cut to 2. A
// maxSpread below spread counts as spread, so the base is kept.
float Gun::CurrentSpread() const { return std::min(spread + burst * spreadPerShot, std::max(maxSpread, spread)); }

void Gun::OnFrame() {
  const float dt = Time::Delta();
  if (dt <= 0) return;
  cooldown -= dt;
  sinceShot += dt;
  // The burst ends after one and a half shot intervals: 0.15 seconds at 10 shots a second. Steady
  // fire stays below that and keeps widening the cone.
  if (fireRate > 0 && sinceShot > 1.5f / fireRate) burst = 0;
  if (flashLeft > 0) {
    flashLeft -= dt;
    if (flashLeft <= 0 && muzzleFlash) muzzleFlash->SetActive(false);
  }
  if (reloading) {
    reloadLeft -= dt;
    if (reloadLeft <= 0) FinishReload();
  }
}

void Gun::StartReload() {
  if (!CanReload()) return;
  reloading = true;
  reloadLeft = reloadTime;
  if (auto* source = GetComponent<AudioSource>(); source && reloadSound) source->PlayOneShot(reloadSound);
  // Finishes at once when there is no reload time, without waiting for OnFrame.
  if (reloadTime <= 0) FinishReload();
}

void Gun::FinishReload() {
  reloading = false;
  reloadLeft = 0;
  // Takes what fits or what is left: 12 of 30 loaded with 10 in reserve becomes 22 and 0.
  int take = std::min(magazineSize - magazine, reserve);
  if (take > 0) {
    magazine += take;
    reserve -= take;
  }
  // The counters show the gun in hand, so another gun's reload leaves them alone.
  if (auto* h = Handling(); h && h->gun.Get() == this) h->RefreshAmmo();
}

// Returns true only when a round was spent, whether or not it hit. At 10 shots a second, a
// cooldown of -0.01 becomes 0.09, so the next shot makes up the lost time.
bool Gun::Fire(Vec3 origin, Vec3 forward, Vec3 up, Vec3 right) {
  if (reloading || cooldown > 0) return false;
  if (magazine <= 0) {
    auto* source = GetComponent<AudioSource>();
    if (source && emptySound) source->PlayOneShot(emptySound);
    // Spaces out the empty click while the trigger is held.
    cooldown = 0.3f;
    if (autoReload) StartReload();
    return false;
  }
  --magazine;
  if (!semiAuto) --GunHandling::bulletCount;
  // The remainder of a frame carries into the next shot, so the rate holds at any frame rate,
  // but an idle gun does not bank shots.
  cooldown = std::max(cooldown, -Time::Delta()) + (fireRate > 0 ? 1.0f / fireRate : 0.0f);
  // Taken before the burst count rises, so this shot does not widen its own cone.
  const float cone = CurrentSpread() * math::kDegToRad;
  ++burst;
  ++shotsFired;
  sinceShot = 0;

  for (int i = 0; i < std::max(pellets, 1); ++i) {
    // Uniform over the disc of the cone's base.
    float radius = std::tan(cone) * std::sqrt(Random::Value());
    // The square root above evens out the pellets: a random 0.25 gives half the radius, which
    // encloses a quarter of the area.
    float angle = Random::Range(0.0f, 2 * math::kPi);
    Vec3 dir = glm::normalize(forward + right * (radius * std::cos(angle)) + up * (radius * std::sin(angle)));
    RaycastHit hit;
    CastShot(origin, dir, hit);
  }

  if (auto* source = GetComponent<AudioSource>(); source && fireSound) source->PlayOneShot(fireSound);
  if (noiseRadius > 0) NpcBrain::ReportNoise(origin, noiseRadius);
  if (muzzleFlash) {
    muzzleFlash->SetActive(true);
    flashLeft = flashTime;
  }
  GunHandling* handling = Handling();
  if (handling) {
    if (auto* motor = handling->GetComponent<FirstPersonMotor>())
      motor->Kick(recoil, Random::Range(-recoilYaw, recoilYaw));
  }
  if (auto* pivot = Owner().GetComponentInParent<WeaponPivot>()) pivot->Kick(kick);
  if (handling && handling->gun.Get() == this) handling->RefreshAmmo();
  return true;
}

bool Gun::CastShot(Vec3 origin, Vec3 direction, RaycastHit& hit) {
  // The shooter is the player carrying the gun, not the scene group the player stands in, which
  // may hold the very targets it shoots at.
  GunHandling* handling = Handling();
  // Without a GunHandling above it, everything under the gun's topmost parent counts as the
  // shooter.
  Transform& shooter = handling ? handling->GetTransform() : RootOf(GetTransform());
  Vec3 from = origin;
  float left = range;
  // The shooter's own colliders never stop its bullets.
  for (int tries = 0; tries < 4; ++tries) {
    if (!Physics::Raycast(from, direction, hit, left)) return false;
    GameObject* go = hit.Object();
    if (!go) return false;
    if (!go->GetTransform().IsChildOf(shooter)) break;
    // The next ray starts 0.01 beyond the shooter's own collider, and the range shrinks by the
    // same amount.
    left -= hit.distance + 0.01f;
    from = hit.point + direction * 0.01f;
    if (left <= 0) return false;
    // The fourth try also struck the shooter, so the shot is dropped before the code below can
    // damage its owner.
    if (tries == 3) return false;
  }
  GameObject& target = *hit.Object();
  // Measured from the muzzle origin, because from may have moved past the shooter's colliders.
  const float distance = glm::length(hit.point - origin);
  ++hits;
  bool living = true;
  // One receiver gets the damage: a HitRelay on the struck object itself, else the nearest
  // NpcHealth upwards, else the nearest DamageManager1. The last takes whole numbers, so 24.9
  // arrives as 24.
  if (auto* relay = target.GetComponent<HitRelay>()) {
    relay->Hit(damage, direction, hitForce, distance, hit.point);
  } else if (Component* npc = OnObjectOrParents(target, "NpcHealth")) {
    Vec3 f = direction * hitForce;
    CallOperation(*npc, "ApplyDamage",
                  {static_cast<double>(damage), kit::Vec(hit.point.x, hit.point.y, hit.point.z), kit::Vec(f.x, f.y, f.z), false});
  } else if (Component* dm = OnObjectOrParents(target, "DamageManager1")) {
    Vec3 v = direction * hitForce;
    CallOperation(*dm, "ApplyDamage",
                  {static_cast<std::int64_t>(std::trunc(damage)), kit::Vec(v.x, v.y, v.z), static_cast<double>(distance),
                   std::int64_t{0}});
  } else {
    living = false;
  }
  // Runs in addition to the damage above, and finding a target also prevents the impact mark.
  for (Transform* t = &target.GetTransform(); t; t = t->Parent())
    if (auto* bt = t->Owner().GetComponent<BulletHitTarget>()) {
      bt->Hit(hit.point);
      living = true;
      break;
    }
  if (Rigidbody* body = hit.AttachedRigidbody(); body && !body->isKinematic)
    body->AddForce(direction * (hitForce * 0.01f), Rigidbody::ForceMode::Impulse);
  // Marks stay on the level, not on what walks or falls.
  if (impactMark && !living) {
    // A missing normal is replaced by the direction back along the shot; the small offset below
    // keeps the mark from flickering in the surface.
    Vec3 n = glm::length(hit.normal) > 0.5f ? hit.normal : -direction;
    GameObject& mark = Instantiate(impactMark, hit.point + n * 0.01f, math::LookRotation(-n));
    if (impactLifetime > 0) Destroy(mark, impactLifetime);
  }
  return true;
}

}  // namespace rw
