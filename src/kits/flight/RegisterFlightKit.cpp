// The flight kit's types, with every field readable by the drive language.
#include "kits/flight/RegisterFlightKit.h"

#include "platform/Errors.h"
#include "platform/Flight.h"

namespace rw {

// Fills the caller's registry type by type, pairing a name string with a pointer to member. The
// compiler checks the pointer but not the string: renaming a member stops the build here, while a
// changed string compiles and only alters the name that lookups must use.
void RegisterFlightKit(Registry& r) {
  r.Add<FlightOnDead>("FlightOnDead").Op("OnDead", &FlightOnDead::OnDead);
  // The string keeps the member's capital letter. The fixedFloor listed for AiPilot further down
  // is a different member of a different type.
  r.Add<BattleCenter>("BattleCenter").Field("FixedFloor", &BattleCenter::FixedFloor);

  using A = Aircraft;
  // Control inputs, tuning values and the current speed are plain fields; only crashed goes
  // through Private.
  r.Add<A>("Aircraft")
      .Field("throttle", &A::throttle)
      .Field("pitch", &A::pitch)
      .Field("roll", &A::roll)
      .Field("yaw", &A::yaw)
      .Field("minSpeed", &A::minSpeed)
      .Field("maxSpeed", &A::maxSpeed)
      .Field("acceleration", &A::acceleration)
      .Field("pitchRate", &A::pitchRate)
      .Field("rollRate", &A::rollRate)
      .Field("yawRate", &A::yawRate)
      .Field("bankTurnRate", &A::bankTurnRate)
      .Field("climbEffect", &A::climbEffect)
      .Field("groundClearance", &A::groundClearance)
      .Field("crashDamage", &A::crashDamage)
      .Field("speed", &A::speed)
      .Private("crashed", &A::crashed);

  {
    using H = AircraftHealth;
    // The braces confine H and b to this type. The other aliases last until the function ends, so
    // each of them needs its own letter.
    auto b = r.Add<H>("AircraftHealth");
    // ApplyDamage is the method Projectile::Detonate calls for its victim, so a call by name takes
    // the same route as a hit in flight.
    b.Field("hitPoints", &H::hitPoints)
        .Field("maxHitPoints", &H::maxHitPoints)
        .Field("smoke", &H::smoke)
        .Field("fire", &H::fire)
        .Field("smokeBelow", &H::smokeBelow)
        .Field("fireBelow", &H::fireBelow)
        .Field("explosion", &H::explosion)
        .Field("explosionLifetime", &H::explosionLifetime)
        .Field("hitSound", &H::hitSound)
        .Field("explosionSound", &H::explosionSound)
        .Private("lastAttacker", &H::lastAttacker)
        .Private("dead", &H::dead)
        .Op("ApplyDamage", &H::ApplyDamage);
  }

  using F = FlightControl;
  // This type has no Op, so the registry offers its state but no method to call.
  r.Add<F>("FlightControl")
      .Field("active", &F::active)
      .Field("autopilot", &F::autopilot)
      .Field("invertPitch", &F::invertPitch)
      .Field("mouseSensitivity", &F::mouseSensitivity)
      .Field("throttleRate", &F::throttleRate)
      .Field("throttleUpKey", &F::throttleUpKey)
      .Field("throttleDownKey", &F::throttleDownKey)
      .Field("yawLeftKey", &F::yawLeftKey)
      .Field("yawRightKey", &F::yawRightKey)
      .Field("switchKey", &F::switchKey)
      .Field("touchUi", &F::touchUi)
      .Field("frameRateLabel", &F::frameRateLabel)
      .Private("touchControls", &F::touchControls)
      .Private("botTarget", &F::botTarget);

  using W = WeaponControl;
  // Select ignores an index outside launchers, but a value put straight into currentWeapon gets no
  // such check. With 3 launchers and a value of 5, Current gives nullptr and the next SwitchWeapon
  // goes back to 0.
  r.Add<W>("WeaponControl")
      .Field("currentWeapon", &W::currentWeapon)
      .Field("launchers", &W::launchers)
      .Field("firing", &W::firing)
      .Op("SwitchWeapon", &W::SwitchWeapon)
      .Op("Select", &W::Select)
      .Op("SetFiring", &W::SetFiring);

  using L = Launcher;
  // The names damage, lifetime, turnRate and fuseRadius come up again under Projectile. They are
  // separate members, so an entry changed in one list leaves the other as it was. The three lock
  // entries at the end are Private, while the lock's limits and times are plain fields.
  r.Add<L>("Launcher")
      .Field("projectile", &L::projectile)
      .Field("ammo", &L::ammo)
      .Field("magazineSize", &L::magazineSize)
      .Field("reserve", &L::reserve)
      .Field("infiniteAmmo", &L::infiniteAmmo)
      .Field("reloadProgress", &L::reloadProgress)
      .Field("reloadTime", &L::reloadTime)
      .Field("fireRate", &L::fireRate)
      .Field("damage", &L::damage)
      .Field("projectileSpeed", &L::projectileSpeed)
      .Field("lifetime", &L::lifetime)
      .Field("spread", &L::spread)
      .Field("muzzles", &L::muzzles)
      .Field("fireSound", &L::fireSound)
      .Field("reloadSound", &L::reloadSound)
      .Field("homing", &L::homing)
      .Field("lockCone", &L::lockCone)
      .Field("lockRange", &L::lockRange)
      .Field("lockTime", &L::lockTime)
      .Field("lockTimePerKm", &L::lockTimePerKm)
      .Field("turnRate", &L::turnRate)
      .Field("fuseRadius", &L::fuseRadius)
      .Private("lockTarget", &L::lockTarget)
      .Private("lockTimer", &L::lockTimer)
      .Private("locked", &L::locked);

  using P = Projectile;
  // Even age, which Advance counts up, is a plain field here, but done_ is not listed. A turnRate
  // of 0 switches homing off, and a fuseRadius of 0 leaves only direct hits to set the projectile
  // off.
  r.Add<P>("Projectile")
      .Field("velocity", &P::velocity)
      .Field("damage", &P::damage)
      .Field("lifetime", &P::lifetime)
      .Field("age", &P::age)
      .Field("owner", &P::owner)
      .Field("target", &P::target)
      .Field("turnRate", &P::turnRate)
      .Field("fuseRadius", &P::fuseRadius)
      .Field("hitEffect", &P::hitEffect)
      .Field("effectLifetime", &P::effectLifetime);

  using C = CockpitHud;
  // LeadPoint, the static function that steering and homing call, has no entry; this list holds
  // fields only.
  r.Add<C>("CockpitHud")
      .Field("cockpitCameras", &C::cockpitCameras)
      .Field("show", &C::show)
      .Field("boxColor", &C::boxColor)
      .Field("lockColor", &C::lockColor)
      .Field("leadColor", &C::leadColor)
      .Field("boxSize", &C::boxSize)
      .Field("targetRange", &C::targetRange)
      .Field("lockTone", &C::lockTone)
      .Field("lineTexture", &C::lineTexture)
      .Private("target", &C::target)
      .Private("locked", &C::locked)
      .Private("lockTones", &C::lockTones);

  using V = FollowView;
  auto view = r.Add<V>("FollowView");
  view
      .Field("cameras", &V::cameras)
      .Field("target", &V::target)
      .Field("current", &V::current)
      .Field("distance", &V::distance)
      .Field("height", &V::height)
      .Field("lookAhead", &V::lookAhead)
      .Field("smoothing", &V::smoothing)
      .Field("switchKey", &V::switchKey)
      .Op("Next", &V::Next)
      .Op("Show", &V::Show)
      .Op("AddCamera", &V::AddCamera);

  using I = AiPilot;
  // The numbers are literals rather than values taken from the enum, so reordering AiPilot::State
  // means changing this table too.
  r.AddEnum<AiPilot::State>("AiPilotState", {{"Patrol", 0}, {"Attack", 1}, {"Extend", 2}});
  // The last five entries are Private, unlike the ranges, times and error settings before them.
  r.Add<I>("AiPilot")
      .Field("battleCenter", &I::battleCenter)
      .Field("patrolRadius", &I::patrolRadius)
      .Field("engageRange", &I::engageRange)
      .Field("fireRange", &I::fireRange)
      .Field("fireCone", &I::fireCone)
      .Field("playerPreference", &I::playerPreference)
      .Field("retargetInterval", &I::retargetInterval)
      .Field("aimError", &I::aimError)
      .Field("ceiling", &I::ceiling)
      .Field("extendTime", &I::extendTime)
      .Private("battlePosition", &I::battlePosition)
      .Private("fixedFloor", &I::fixedFloor)
      .Private("state", &I::state)
      .Private("target", &I::target)
      .Private("aimPoint", &I::aimPoint);
}

}  // namespace rw
