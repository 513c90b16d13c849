/*
 * Keeps the list of known aircraft and carries each one from its first hit to its destruction.
 * OnEnable enters an aircraft in the shared list, and Live prunes that list and returns those
 * still fit to be targets. ApplyDamage lowers the hit points, updates smoke and fire and, below
 * one point, runs the death sequence once.
 */
#include <algorithm>

#include "platform/Errors.h"
#include "platform/Flight.h"
#include "platform/Log.h"
#include "platform/Numeric.h"
#include "platform/Objects.h"

namespace rw {

namespace {
// Handles, so that aircraft of a world that has gone read as missing rather than dangle.
std::vector<Ref<AircraftHealth>>& Known() {
  static std::vector<Ref<AircraftHealth>> known;
  return known;
}
}  // namespace

std::vector<AircraftHealth*> AircraftHealth::Live() {
  auto& known = Known();
  std::vector<AircraftHealth*> out;
  // Destroyed aircraft leave the list for good; disabled ones stay in it and are only left out of
  // the result.
  std::erase_if(known, [](const Ref<AircraftHealth>& r) { return !r.IsAlive() || r.Get()->IsDestroying(); });
  for (auto& r : known) {
    AircraftHealth* a = r.Get();
    if (!a->dead && a->IsActiveAndEnabled() && !a->Owner().IsDestroying()) out.push_back(a);
  }
  return out;
}

void AircraftHealth::OnEnable() {
  auto& known = Known();
  Ref<AircraftHealth> self(this);
  // Enabling again must not enter the same aircraft twice.
  if (std::find(known.begin(), known.end(), self) == known.end()) known.push_back(self);
}

void AircraftHealth::OnStart() { ShowDamage(); }

void AircraftHealth::ShowDamage() {
  // At 30 of 100 points, a smokeBelow of 0.5 shows smoke while a fireBelow of 0.25 shows no fire
  // yet.
  const float fraction = maxHitPoints > 0 ? static_cast<float>(hitPoints) / static_cast<float>(maxHitPoints) : 0.0f;
  if (smoke) smoke->SetActive(fraction < smokeBelow);
  if (fire) fire->SetActive(fraction < fireBelow);
}

void AircraftHealth::ApplyDamage(int damage, GameObject* attacker) {
  if (dead || damage <= 0) return;
  hitPoints = num::Sub(hitPoints, damage);
  // Damage without an attacker, such as a crash, leaves the last one on record.
  if (attacker) lastAttacker = attacker;
  const Vec3 at = GetTransform().Position();
  if (hitSound) AudioSource::PlayClipAtPoint(hitSound, at);
  ShowDamage();
  if (hitPoints >= 1) return;
  // Set before the handler runs, so damage dealt from inside it returns at the top and cannot
  // start a second death.
  dead = true;
  // The handler's faults (a scene without its game manager) must not keep a lost aircraft flying.
  if (auto* handler = GetComponent<FlightOnDead>()) {
    try {
      handler->OnDead(attacker);
    } catch (const EngineError& e) {
      Log::Diagnostic("OnDead on '" + Owner().Name() + "': " + e.what());
    }
  }
  if (explosion) {
    GameObject& fx = Instantiate(explosion, at, GetTransform().Rotation());
    if (explosionLifetime > 0) Destroy(fx, explosionLifetime);
  }
  if (explosionSound) AudioSource::PlayClipAtPoint(explosionSound, at);
  Destroy(Owner());
}

}  // namespace rw
