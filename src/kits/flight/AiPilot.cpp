/*
 * Flies a computer-controlled aircraft by turning the tactical situation into one aim point per
 * frame. OnStart takes the battle area from its centre; OnFrame then renews the target, settles
 * the state, works out the aim, bends it to keep the aircraft inside the area and off the ground,
 * and steers at it. The results go out as commands on the Aircraft and WeaponControl of the same
 * object, which do the flying and shooting.
 */
#include <algorithm>
#include <cmath>

#include "kits/flight/Piloting.h"
#include "platform/Flight.h"
#include "platform/Objects.h"
#include "platform/Random.h"
#include "platform/Time.h"

namespace rw {

void AiPilot::OnStart() {
  if (!battleCenter) battleCenter = FindObjectOfType<BattleCenter>();
  if (BattleCenter* c = battleCenter.Get()) {
    battlePosition = c->GetTransform().Position();
    fixedFloor = c->FixedFloor;
  }
  retarget_ = Random::Range(0.0f, retargetInterval);
}

// Takes aircraft within engageRange other than its own, and knows the player by its FlightControl
// component. With others in range a playerPreference of 0.7 picks the player about seven times in
// ten; with none, the player is taken without a draw. Nobody in range means no target and a
// patrol.
void AiPilot::PickTarget() {
  const Transform& t = GetTransform();
  AircraftHealth* player = nullptr;
  std::vector<AircraftHealth*> others;
  for (AircraftHealth* a : AircraftHealth::Live()) {
    if (&a->Owner() == &Owner()) continue;
    if (math::Distance(a->GetTransform().Position(), t.Position()) > engageRange) continue;
    if (a->GetComponent<FlightControl>())
      player = a;
    else
      others.push_back(a);
  }
  AircraftHealth* pick = nullptr;
  if (player && (others.empty() || Random::Value() < playerPreference))
    pick = player;
  else if (!others.empty())
    pick = others[Random::Range(0, static_cast<int>(others.size()))];
  target = pick ? &pick->Owner() : nullptr;
  state = pick ? State::Attack : State::Patrol;
}

void AiPilot::OnFrame() {
  const float dt = Time::Delta();
  auto* aircraft = GetComponent<Aircraft>();
  if (!(dt > 0) || !aircraft) return;
  auto* weapons = GetComponent<WeaponControl>();
  const Transform& t = GetTransform();
  const Vec3 pos = t.Position();

  GameObject* tgt = target.Get();
  retarget_ -= dt;
  // A lost or dead target is replaced at once instead of when the timer runs out.
  if (retarget_ <= 0 || !tgt || tgt->IsDestroying() || flight::AircraftOf(tgt) == nullptr || flight::AircraftOf(tgt)->dead) {
    PickTarget();
    retarget_ = retargetInterval;
    tgt = target.Get();
  }

  // A turning fight at close quarters goes nowhere: break off, fly out, come back round.
  if (extend_ > 0) {
    extend_ -= dt;
    // Overrides the state that PickTarget may just have set, so a new target does not cut the
    // break-off short.
    state = State::Extend;
  } else if (tgt && math::Distance(pos, tgt->GetTransform().Position()) < 150 &&
             flight::AngleOffNose(t, tgt->GetTransform().Position()) > 40) {
    extend_ = extendTime;
    state = State::Extend;
  } else if (state == State::Extend) {
    state = tgt ? State::Attack : State::Patrol;
  }

  Vec3 aim;
  float gunSpeed = 600;
  if (weapons && !weapons->launchers.empty() && weapons->launchers[0]) gunSpeed = weapons->launchers[0]->projectileSpeed;
  if (state == State::Extend) {
    Vec3 ahead = t.Forward();
    ahead.y = 0;
    // With the nose straight up or down nothing is left to normalise, so world forward stands in.
    aim = pos + (glm::length(ahead) > 1e-3f ? glm::normalize(ahead) : math::Forward()) * 500.0f;
  } else if (tgt) {
    aim = flight::TurningLead(pos, *tgt, gunSpeed);
    aim += Vec3(std::sin(static_cast<float>(Time::Now()) * 0.7f), 0, std::cos(static_cast<float>(Time::Now()) * 0.9f)) * aimError;
  } else {
    // Circle the centre: aim a little ahead along the circle, above the centre.
    Vec3 radial{pos.x - battlePosition.x, 0, pos.z - battlePosition.z};
    if (glm::length(radial) < 1) radial = {1, 0, 0};
    radial = glm::normalize(radial);
    const Vec3 ahead = math::AngleAxis(35, math::Up()) * radial;
    aim = battlePosition + ahead * patrolRadius + Vec3(0, 60, 0);
  }
  Vec3 flat{pos.x - battlePosition.x, 0, pos.z - battlePosition.z};
  // Beyond 2.5 patrol radii, 2500 for a radius of 1000, the way back replaces even a chase or a
  // break-off.
  if (glm::length(flat) > patrolRadius * 2.5f) aim = battlePosition + Vec3(0, 80, 0);
  // The ceiling is applied first so that the floor and ground rules below can still raise the aim
  // above it.
  aim.y = std::min(aim.y, battlePosition.y + ceiling);
  if (fixedFloor) {
    aim.y = std::max(aim.y, battlePosition.y);
    if (pos.y < battlePosition.y + 15) aim.y = std::max(aim.y, pos.y + 150);
  }
  if (pos.y - flight::GroundHeight(pos) < 80) aim.y = std::max(aim.y, pos.y + 200);
  aimPoint = aim;

  const flight::Steer s = flight::SteerTowards(t, aim);
  aircraft->pitch = s.pitch;
  aircraft->roll = s.roll;
  aircraft->yaw = s.yaw;
  aircraft->throttle = state == State::Extend ? 1.0f : tgt ? 0.85f : 0.5f;

  if (weapons) {
    // The lead above was worked out with the projectile speed of launcher 0, so that is the one to
    // fire.
    weapons->Select(0);
    // The sights are tested against the aim point, aimError and height limits included, not
    // against the target itself.
    weapons->firing = tgt && state == State::Attack && math::Distance(pos, tgt->GetTransform().Position()) < fireRange &&
                      flight::InGunSights(t, aim, fireCone);
  }
}

}  // namespace rw
