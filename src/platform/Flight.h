#pragma once
// The flight kit: aircraft on rigid bodies with an arcade flight model, their launchers and
// projectiles, damage keepers, the player's controller and heads-up indicator, a follow view
// with switchable cameras, and AI pilots that fight around the scene's battle centre.
//
// The player's controller, the AI pilot and the bot all steer through the same commands on
// the Aircraft (throttle, pitch, roll, yaw) and the WeaponControl (fire, switch).
#include <string>
#include <vector>

#include "platform/Asset.h"
#include "platform/Audio.h"
#include "platform/Behaviour.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Physics.h"
#include "platform/Render.h"

namespace rw {

class AircraftHealth;
class Launcher;

// The handler an aircraft's damage keeper calls when the aircraft is lost; the game derives
// its own from it. killer is the object that fired the last hit, nullptr when none (a crash).
class FlightOnDead : public Behaviour {
 public:
  virtual void OnDead(GameObject* killer) {}
};

// The centre of a battle: AI pilots circle it and, while FixedFloor is true, never aim below
// its height.
class BattleCenter : public Behaviour {
 public:
  bool FixedFloor = true;
};

// The airframe. Stall-free: speed stays within minSpeed .. maxSpeed whatever the attitude;
// throttle picks the speed it settles to, diving gains a little and climbing loses a little.
// Attitude is the object's rotation, turned about the aircraft's own axes. The model writes
// the velocities of the Rigidbody on the object (added when missing, without gravity) and
// sweeps each step's path, so the aircraft never passes through the ground: a sweep that meets
// level geometry is a crash (crashDamage to the AircraftHealth, else the aircraft stops above
// the ground).
class Aircraft : public Behaviour {
 public:
  // Commands, held in range when applied: throttle 0 .. 1, the rest -1 .. 1. Pitch up, roll
  // right and yaw right are positive.
  float throttle = 0.6f;
  float pitch = 0, roll = 0, yaw = 0;

  float minSpeed = 45;    // m/s
  float maxSpeed = 150;   // m/s
  float acceleration = 25;  // m/s² towards the throttle's speed
  float pitchRate = 60;   // degrees per second at full command
  float rollRate = 150;
  float yawRate = 25;
  float bankTurnRate = 20;  // degrees per second of heading change at 90 degrees of bank
  float climbEffect = 6;    // m/s² lost climbing straight up (gained diving)
  float groundClearance = 1.5f;
  int crashDamage = 100000;

  float speed = 0;  // current airspeed; 0 before the first step takes the throttle's speed
  bool crashed = false;

  Vec3 Velocity() const { return GetTransform().Forward() * speed; }
  // The speed the throttle asks for.
  float ThrottleSpeed() const;
  // One step of the model: dt seconds of scaled time.
  void Step(float dt);

  void OnStart() override;
  void OnFixedStep() override;

 private:
  Rigidbody* body_ = nullptr;
};

// The damage keeper. Below 1 hit point it calls OnDead(killer) on the aircraft's FlightOnDead
// (once), leaves an explosion and removes the aircraft. Damage shows as smoke, then fire.
class AircraftHealth : public Behaviour {
 public:
  int hitPoints = 100;
  int maxHitPoints = 100;
  Ref<GameObject> smoke;  // shown below smokeBelow of the maximum
  Ref<GameObject> fire;   // shown below fireBelow of the maximum
  float smokeBelow = 0.6f;
  float fireBelow = 0.3f;
  Ref<Template> explosion;
  float explosionLifetime = 3;
  Ref<AudioClip> hitSound;
  Ref<AudioClip> explosionSound;
  Ref<GameObject> lastAttacker;
  bool dead = false;

  // damage of 0 or less does nothing; attacker may be nullptr.
  void ApplyDamage(int damage, GameObject* attacker);
  // The live aircraft of the current world, in the order they started.
  static std::vector<AircraftHealth*> Live();

  void OnEnable() override;
  void OnStart() override;

 private:
  void ShowDamage();
};

// The player's controller: keys, mouse and the named axes and buttons (the platform's, a pad's
// or the on-screen controls') become the aircraft's and the weapons' commands, only while
// active is true. autopilot hands the controls to the bot, which
// flies the same commands at the nearest other aircraft.
class FlightControl : public Behaviour {
 public:
  bool active = false;
  bool autopilot = false;
  bool invertPitch = false;
  float mouseSensitivity = 1;
  float throttleRate = 0.5f;  // throttle per second while a throttle key is held
  std::string throttleUpKey = "R";
  std::string throttleDownKey = "F";
  std::string yawLeftKey = "Q";
  std::string yawRightKey = "E";
  std::string switchKey = "Tab";
  // On-screen controls, shown while the game does not hold the pointer (on a phone, headless,
  // paused); they feed the named axes and the buttons "Fire1", "Fire2", "ThrottleUp" and
  // "ThrottleDown".
  List<Ref<GameObject>> touchUi;
  // The touch controls setting, read from the store at start and flipped by T while flying: on,
  // a window leaves the pointer free and the left mouse button is a finger on touchUi.
  bool touchControls = false;
  // The frame-time label, shown when the settings' frame-rate row is on, as in play on foot.
  Ref<GameObject> frameRateLabel;
  // The bot's target, the nearest other aircraft while it flies.
  Ref<GameObject> botTarget;

  void OnStart() override;
  void OnFrame() override;
  void OnDisable() override;

 private:
  void FlyBot();
  bool lockedCursor_ = false;
  bool fingerOnly_ = false;  // this component made the mouse a finger
  Vec2 stick_{0, 0};  // the mouse's virtual stick: deflected by motion, centring by itself
};

// The weapons of an aircraft: one launcher is current; SwitchWeapon goes through them in order
// (0, 1, 2, 3, 0 with four).
class WeaponControl : public Behaviour {
 public:
  int currentWeapon = 0;
  List<Ref<Launcher>> launchers;
  bool firing = false;  // the trigger is held

  Launcher* Current() const;
  void SwitchWeapon();
  void Select(int index);
  void SetFiring(bool on) { firing = on; }

  void OnFrame() override;
};

// One weapon: guns (fast tracers, spread) or missiles (homing on a target locked inside
// lockCone after a delay that grows with range). A magazine of ammo empties shot by shot; the
// reload then takes reloadTime, its progress falling from 1 to 0, and refills it from the
// reserve (without limit when infiniteAmmo).
class Launcher : public Behaviour {
 public:
  Ref<Template> projectile;
  int ammo = 200;
  int magazineSize = 200;
  int reserve = 0;
  bool infiniteAmmo = true;
  float reloadProgress = 0;  // 1 when a reload starts, 0 when none runs
  float reloadTime = 2;
  float fireRate = 10;  // shots per second
  int damage = 10;
  float projectileSpeed = 600;
  float lifetime = 2;
  float spread = 0.4f;  // degrees
  List<Vec3> muzzles;   // in the aircraft's space; shots take turns
  Ref<AudioClip> fireSound;
  Ref<AudioClip> reloadSound;

  bool homing = false;
  float lockCone = 12;      // degrees either side of the nose
  float lockRange = 900;
  float lockTime = 0.6f;    // seconds at point blank
  float lockTimePerKm = 1.5f;
  float turnRate = 90;      // the missile's, degrees per second
  float fuseRadius = 8;

  Ref<GameObject> lockTarget;  // the aircraft being locked (homing only)
  float lockTimer = 0;
  bool locked = false;

  // The lock delay at a distance.
  float LockDelay(float distance) const;
  // Fires when ready; false when reloading, empty or between shots.
  bool TryFire();
  bool Reloading() const { return reloadProgress > 0; }
  // The aircraft that carries this launcher (WeaponControl's object).
  GameObject& Carrier() const;
  // Reload, lock and rate of fire for dt seconds; the weapon controller runs it each frame.
  void Tick(float dt, bool current, bool trigger);

 private:
  void StartReload();
  void UpdateLock(float dt);
  double cooldown_ = 0;
  int nextMuzzle_ = 0;
};

// A shot in flight, swept from its old to its new position every step. It hits the first
// collider on the way that is not its owner's, damaging the aircraft that collider belongs to.
// With a target it homes with lead and detonates within fuseRadius of it.
class Projectile : public Behaviour {
 public:
  Vec3 velocity{0, 0, 0};
  int damage = 10;
  float lifetime = 2;
  float age = 0;
  Ref<GameObject> owner;   // the aircraft that fired
  Ref<GameObject> target;  // homing target, optional
  float turnRate = 0;
  float fuseRadius = 0;
  Ref<Template> hitEffect;
  float effectLifetime = 1.5f;

  // Moves dt seconds on; false once it has hit or expired.
  bool Advance(float dt);
  void OnFixedStep() override;

 private:
  void Detonate(Vec3 at, AircraftHealth* victim);
  bool done_ = false;
};

// The heads-up indicator on the player's aircraft: the cockpit cameras, a box round the
// target, the lead marker for the guns and the lock tone of the missiles. It draws nothing
// while the time scale is 0.
class CockpitHud : public Behaviour {
 public:
  List<Ref<Camera>> cockpitCameras;
  bool show = true;
  Color boxColor{0.3f, 1, 0.4f, 0.9f};
  Color lockColor{1, 0.25f, 0.2f, 1};
  Color leadColor{1, 0.9f, 0.3f, 0.9f};
  float boxSize = 44;  // pixels
  float targetRange = 1500;
  Ref<AudioClip> lockTone;
  Ref<Texture> lineTexture;  // "white" when unset

  Ref<GameObject> target;
  bool locked = false;
  int lockTones = 0;  // tones played since the scene loaded

  // The lead point: where to aim guns of this speed to meet the target.
  static Vec3 LeadPoint(Vec3 shooter, Vec3 targetPos, Vec3 targetVelocity, float shotSpeed);

  void OnFrame() override;
  void OnGui() override;
};

// A camera rig that follows a target from behind and switches among its cameras with a key
// (or the on-screen button "View"); the first camera is its own (the chase view).
class FollowView : public Behaviour {
 public:
  List<Ref<GameObject>> cameras;
  Ref<GameObject> target;
  int current = 0;
  float distance = 16;
  float height = 4.5f;
  float lookAhead = 30;
  float smoothing = 5;  // per second
  std::string switchKey = "C";

  void AddCamera(GameObject* camera);
  void Next();
  void Show(int index);

  void OnStart() override;
  void OnLateStep() override;

 private:
  bool placed_ = false;
};

// An AI plane: patrols round the battle centre, picks the player or another aircraft to attack,
// leads its shots and fires when the target is in its sights.
class AiPilot : public Behaviour {
 public:
  enum class State { Patrol, Attack, Extend };
  Ref<BattleCenter> battleCenter;
  Vec3 battlePosition{0, 0, 0};
  bool fixedFloor = true;
  float patrolRadius = 350;
  float engageRange = 700;
  float fireRange = 450;
  float fireCone = 5;  // degrees
  float playerPreference = 0.6f;  // chance of picking the player when it is in range
  float retargetInterval = 5;
  float aimError = 3;  // metres
  float ceiling = 700;  // metres above the battle centre it climbs to at most
  float extendTime = 3;  // seconds flown straight out of a turning fight before re-engaging
  State state = State::Patrol;
  Ref<GameObject> target;
  Vec3 aimPoint{0, 0, 0};  // where it steered last

  void OnStart() override;
  void OnFrame() override;

 private:
  void PickTarget();
  float retarget_ = 0;
  float extend_ = 0;
};

}  // namespace rw
