// The first-person kit's NPC side and the minimap kit, every field readable by the drive language.
#include "kits/RegisterKitTypes.h"
#include "platform/Minimap.h"
#include "platform/Npc.h"

namespace rw {

// Each type is listed under a string, and its members are chained onto the entry that Add returns.
// The strings matter as much as the member pointers: Gun::CastShot finds NpcHealth and its
// ApplyDamage by name, so renaming a string here breaks such callers without a compile error.
void RegisterNpcTypes(Registry& r) {
  // The names and numbers are paired by hand, so a state added to NpcState needs its own pair
  // here.
  r.AddEnum<NpcState>("NpcState", {{"Idle", 0}, {"Patrol", 1}, {"Chase", 2}, {"Attack", 3}, {"Dead", 4}});
  r.Add<WaypointRoute>("WaypointRoute").Field("points", &WaypointRoute::points);
  // Both members are listed as Private. The onNpcDied callback, through which WaveManager counts
  // deaths, is set from C++ and has no entry here.
  r.Add<NpcSpawnPoint>("NpcSpawnPoint")
      .Private("spawned", &NpcSpawnPoint::spawned)
      .Private("died", &NpcSpawnPoint::died);
  using B = NpcBrain;
  // The alias only shortens the member pointers; the type is still known as NpcBrain. WaveManager
  // sets huntPlayer and then calls StartSpawned on each brain it spawns, so the flag is already in
  // place when that operation runs. The name spawned also appears under NpcSpawnPoint and
  // NpcSquad, where it is Private, while here it is a Field.
  r.Add<B>("NpcBrain")
      .Field("huntPlayer", &B::huntPlayer)
      .Field("spawned", &B::spawned)
      .Field("route", &B::route)
      .Field("patrol", &B::patrol)
      .Field("firstWaypoint", &B::firstWaypoint)
      .Field("standWatch", &B::standWatch)
      .Field("spawnPoint", &B::spawnPoint)
      .Field("player", &B::player)
      .Field("state", &B::state)
      .Field("faction", &B::faction)
      .Field("target", &B::target)
      .Field("rivalRange", &B::rivalRange)
      .Private("killedByNpc", &B::killedByNpc)
      .Private("npcKills", &B::npcKills)
      .Field("walkSpeed", &B::walkSpeed)
      .Field("runSpeed", &B::runSpeed)
      .Field("sightRange", &B::sightRange)
      .Field("sightAngle", &B::sightAngle)
      .Field("hearingRange", &B::hearingRange)
      .Field("attackRange", &B::attackRange)
      .Field("keepOff", &B::keepOff)
      .Field("attackInterval", &B::attackInterval)
      .Field("attackDelay", &B::attackDelay)
      .Field("attackDamage", &B::attackDamage)
      .Field("giveUpTime", &B::giveUpTime)
      .Field("watchTime", &B::watchTime)
      .Field("eyeHeight", &B::eyeHeight)
      .Field("groanInterval", &B::groanInterval)
      .Field("groanSound", &B::groanSound)
      .Field("attackSound", &B::attackSound)
      .Field("idleClip", &B::idleClip)
      .Field("walkClip", &B::walkClip)
      .Field("runClip", &B::runClip)
      .Field("attackClip", &B::attackClip)
      .Field("hitClip", &B::hitClip)
      .Field("deathClip", &B::deathClip)
      .Private("lostTime", &B::lostTime)
      .Private("attackTimer", &B::attackTimer)
      .Private("watchTimer", &B::watchTimer)
      .Private("waypoint", &B::waypoint)
      .Private("blows", &B::blows)
      .Private("home", &B::home)
      .Op("StartSpawned", &B::StartSpawned)
      .Op("GoTo", &B::GoTo)
      .Op("OnHit", &B::OnHit)
      .Op("Die", &B::Die);
  using H = NpcHealth;
  // Gun::CastShot calls ApplyDamage with four arguments in this order: the damage as a double, the
  // hit point, the force vector and false. A change to the method's parameters has to be made in
  // that call too, since the compiler does not compare the two.
  r.Add<H>("NpcHealth")
      .Field("hitPoints", &H::hitPoints)
      .Field("ragdollBones", &H::ragdollBones)
      .Field("ragdollActive", &H::ragdollActive)
      .Field("bar", &H::bar)
      .Field("HealthImage", &H::HealthImage)
      .Field("deadReplacement", &H::deadReplacement)
      .Field("corpseLifetime", &H::corpseLifetime)
      .Field("hitReactTime", &H::hitReactTime)
      .Field("hitSound", &H::hitSound)
      .Field("deathSound", &H::deathSound)
      .Field("ragdollForce", &H::ragdollForce)
      .Field("ragdollImpulse", &H::ragdollImpulse)
      .Field("bulletTimeChance", &H::bulletTimeChance)
      .Field("tapDamage", &H::tapDamage)
      .Private("hits", &H::hits)
      .Op("ApplyDamage", &H::ApplyDamage);
  using L = RagdollLimb;
  // A size of zero means the limb gets no box collider. The joint settings are read when Build
  // makes the joint, so they must be set before that call. The private body is what Build checks
  // to avoid adding a second Rigidbody.
  r.Add<L>("RagdollLimb")
      .Field("mass", &L::mass)
      .Field("center", &L::center)
      .Field("size", &L::size)
      .Field("joint", &L::joint)
      .Field("axis", &L::axis)
      .Field("swingLimit", &L::swingLimit)
      .Field("twistLimit", &L::twistLimit)
      .Field("lowLimit", &L::lowLimit)
      .Field("highLimit", &L::highLimit)
      .Private("body", &L::body);
  // OnFixedStep counts done up to steps and then destroys the component, so a push is used once.
  r.Add<RagdollPush>("RagdollPush")
      .Field("impulse", &RagdollPush::impulse)
      .Field("steps", &RagdollPush::steps)
      .Private("done", &RagdollPush::done);
  using W = WaveManager;
  // StartNextWave raises wave before using it, so a scene value of 0 starts at wave 1. A scene
  // value of 3 starts at wave 4 and adds increasePerWave to numberToSpawn straight away, because
  // that happens for any wave above 1. The two private members are working state that
  // StartNextWave resets.
  r.Add<W>("WaveManager")
      .Field("killedCount", &W::killedCount)
      .Field("numberToSpawn", &W::numberToSpawn)
      .Field("wave", &W::wave)
      .Field("increasePerWave", &W::increasePerWave)
      .Field("warmUp", &W::warmUp)
      .Field("spawnInterval", &W::spawnInterval)
      .Field("autoStart", &W::autoStart)
      .Field("npcs", &W::npcs)
      .Field("spawnPoints", &W::spawnPoints)
      .Field("waveText", &W::waveText)
      .Field("warmupText", &W::warmupText)
      .Private("warmingUp", &W::warmingUp)
      .Private("spawnedThisWave", &W::spawnedThisWave)
      .Op("StartNextWave", &W::StartNextWave);
  r.Add<NpcGroup>("NpcGroup").Field("followPlayer", &NpcGroup::followPlayer);
  using S = NpcSquad;
  // A squad has its own npcs and spawnPoints, separate from the lists of the same names in
  // WaveManager.
  r.Add<S>("NpcSquad")
      .Field("faction", &S::faction)
      .Field("npcs", &S::npcs)
      .Field("spawnPoints", &S::spawnPoints)
      .Field("keepAlive", &S::keepAlive)
      .Field("total", &S::total)
      .Field("spawnDelay", &S::spawnDelay)
      .Field("firstDelay", &S::firstDelay)
      .Field("huntPlayer", &S::huntPlayer)
      .Field("tint", &S::tint)
      .Field("markerColor", &S::markerColor)
      .Field("searchRadius", &S::searchRadius)
      .Private("spawned", &S::spawned)
      .Private("alive", &S::alive)
      .Private("nextSpawn", &S::nextSpawn);
  r.Add<MinimapMarker>("MinimapMarker")
      .Field("icon", &MinimapMarker::icon)
      .Field("color", &MinimapMarker::color)
      .Field("size", &MinimapMarker::size)
      .Field("area", &MinimapMarker::area);
  r.Add<Minimap>("Minimap")
      .Field("player", &Minimap::player)
      .Field("radius", &Minimap::radius)
      .Field("rect", &Minimap::rect)
      .Field("background", &Minimap::background)
      .Field("playerColor", &Minimap::playerColor)
      .Field("rotate", &Minimap::rotate)
      .Private("shown", &Minimap::shown);
}

}  // namespace rw
