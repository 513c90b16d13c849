#pragma once
// The first-person kit's non-player characters (the game's zombies): the AI that hunts the
// player over the navigation mesh, the damage component with its health bar and kill report,
// waves, patrol routes and the spawner link on a marker.
#include <functional>
#include <string>

#include "platform/Animation.h"
#include "platform/Asset.h"
#include "platform/Audio.h"
#include "platform/Behaviour.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Physics.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/UI.h"

namespace rw {

class NavMeshAgent;
class NpcBrain;

// A patrol route: its points in order.
class WaypointRoute : public Behaviour {
 public:
  List<Ref<Transform>> points;
  int Count() const { return points.Count(); }
  // Point i's position, wrapped into the route; the route's own position when it is empty.
  Vec3 Point(int i) const;
};

// The kit's own spawner link on a marker: NPCs spawned there report their death to it, and
// whoever spawns there may listen.
class NpcSpawnPoint : public Behaviour {
 public:
  int spawned = 0;  // NPCs linked here so far
  int died = 0;     // of those, how many died
  // Called once for each linked NPC that dies, while it is still in the scene.
  std::function<void(NpcBrain&)> onNpcDied;

  void Link(NpcBrain& npc);
  void NpcDied(NpcBrain& npc);
};

enum class NpcState { Idle, Patrol, Chase, Attack, Dead };

// The NPC AI. It moves its object through the NavMeshAgent on the same object: idle or patrol
// (along route from firstWaypoint, standing watch at each point when standWatch), chase when it
// sees the player (range, cone, line of sight) or hears a gunshot, attack in melee range at an
// interval through the player's PlayerCharacter.ApplyDamage, give up after losing them for a
// while and go back, dead. The animation clips follow the state.
class NpcBrain : public Behaviour {
 public:
  bool huntPlayer = false;  // chase the player from the start, wherever they are
  bool spawned = false;     // created by a spawner rather than placed
  Ref<WaypointRoute> route;
  bool patrol = true;       // walk the route (false: run it when there is one)
  int firstWaypoint = 0;
  bool standWatch = false;  // stop at each waypoint for watchTime
  Ref<NpcSpawnPoint> spawnPoint;
  Ref<GameObject> player;   // found by the tag "Player" when unset
  NpcState state = NpcState::Idle;
  // NPCs of different factions fight each other as well as the player.
  int faction = 0;
  Ref<GameObject> target;   // the foe being chased or attacked: the player or a rival NPC
  float rivalRange = 16;    // rival NPCs nearer than this (and in sight) are taken on
  bool killedByNpc = false; // the lethal blow came from another NPC, not from the player
  int npcKills = 0;         // rival NPCs this one killed

  float walkSpeed = 1.2f;
  float runSpeed = 3.2f;
  float sightRange = 22;
  float sightAngle = 140;      // the whole cone, degrees
  float hearingRange = 30;     // gunshots nearer than this (and within their own radius) alert
  float attackRange = 1.7f;    // from the NPC's centre to the player's
  // The nearest its centre comes to the player's: the player's capsule, its own body and a hand
  // to spare, so a crowd pressing from behind never pushes it into the camera.
  float keepOff = 1.1f;
  float attackInterval = 1.3f; // seconds between blows
  float attackDelay = 0.35f;   // wind-up before the first blow lands
  float attackDamage = 8;
  float giveUpTime = 8;        // seconds without seeing the player before going back
  float watchTime = 3;         // at a waypoint when standing watch
  float eyeHeight = 1.6f;
  float groanInterval = 6;     // seconds between groans, jittered
  Ref<AudioClip> groanSound;
  Ref<AudioClip> attackSound;
  std::string idleClip = "idle";
  std::string walkClip = "walk";
  std::string runClip = "run";
  std::string attackClip = "attack";
  std::string hitClip = "hit";
  std::string deathClip = "death";

  // Time since the player was last seen or heard, the NPC's home and the patrol index.
  float lostTime = 0;
  float attackTimer = 0;
  float groanTimer = 0;
  float watchTimer = 0;
  int waypoint = 0;
  int blows = 0;  // attacks landed
  Vec3 home{0, 0, 0};

  // A spawner hands the NPC over: it takes its settings and starts.
  void StartSpawned();
  // Heads for a position, running or walking, as if it had heard something there.
  void GoTo(Vec3 position, bool run);
  // A hit from a direction: react, and hunt whoever fired.
  void OnHit(Vec3 from);
  // The damage component says it died: stop moving and thinking.
  void Die();
  bool IsDead() const { return state == NpcState::Dead; }
  bool IsRival(const NpcBrain& other) const { return other.faction != faction; }
  // The NPC whose blow is landing right now (nullptr for every other kind of hit): a hit or a
  // death it causes is not the player's.
  static NpcBrain* Striker() { return striker_; }

  // A gunshot (or any loud noise) at a position heard within radius: every live NPC within
  // radius of it and within its own hearing range starts to chase.
  static void ReportNoise(Vec3 position, float radius);

  void OnStart() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  NavMeshAgent* Agent() const;
  Animation* Anim() const;
  GameObject* FindPlayer();
  bool CanSee(GameObject& target) const;
  GameObject* PickTarget(GameObject* player, bool playerLive, float dt);
  NpcBrain* NearestRival();
  void Enter(NpcState s);
  void Play(const std::string& clip, float fade = 0.25f);
  void MoveTo(Vec3 target, float speed);
  void Halt();
  void Patrol();
  void Chase(GameObject& target, bool rival, float dt);
  void Strike(GameObject& target);
  void Groan(float dt);
  void KeepOff(const GameObject& player);
  static inline NpcBrain* striker_ = nullptr;
  static inline int rivalsLive_ = 0;  // started NPCs of a faction other than 0
  bool countedRival_ = false;
  bool started_ = false;
  // 0 .. 1 from where and when it started: spreads the NPCs' timers apart. Not from handles,
  // which any other object made first (a sound clip, an effect) shifts.
  float spread_ = 0;
  bool alerted_ = false;
  float pickTimer_ = 0;
  Vec3 lastKnown_{0, 0, 0};
  Vec3 lastDestination_{1e9f, 0, 0};
  // Looked up once, not at every call of a frame.
  mutable Ref<NavMeshAgent> agent_;
  mutable Ref<Animation> anim_;
  mutable std::uint64_t animEpoch_ = 0;
  // The hierarchy epoch at which each was last found good (0: not since), and what was found.
  mutable std::uint64_t agentSeen_ = 0, animSeen_ = 0;
  mutable NavMeshAgent* agentRaw_ = nullptr;
  mutable Animation* animRaw_ = nullptr;
};

// One limb of an NPC's ragdoll, on a bone of its model. A living NPC carries no bodies: at a
// ragdoll death Build gives the bone its rigid body, a box collider when size is not zero (else
// the bone's own collider serves), and a joint to the nearest limb above it.
class RagdollLimb : public Behaviour {
 public:
  float mass = 5;
  Vec3 center{0, 0, 0};  // of the box, in the bone's space
  Vec3 size{0, 0, 0};
  Joint::Kind joint = Joint::Kind::ConeTwist;
  Vec3 axis{0, -1, 0};  // twist axis (hinge: the axis it turns about), in the bone's space
  float swingLimit = 40;
  float twistLimit = 20;
  float lowLimit = -90, highLimit = 0;  // hinge
  Ref<Rigidbody> body;                  // once built

  // Makes the bone a body moving at velocity (again: the body it has).
  Rigidbody& Build(Vec3 velocity);
};

// The killing blow of a ragdoll death, handed to a limb over a few physics steps so the joints
// take it without tearing; it removes itself when done.
class RagdollPush : public Behaviour {
 public:
  Vec3 impulse{0, 0, 0};  // in all
  int steps = 3;
  int done = 0;
  void OnFixedStep() override;
};

// Seconds of scaled time the mission's dead-body remover (DestroyObject) lets a body lie.
inline constexpr float kDeadBodyDelay = 6;

// The NPC damage component. Its health bar is the object's child at index 1 (HealthImage),
// the filling that child's child at index 1 (bar), its full length 200 hit points. A lethal hit
// runs the plain death (the dead replacement posed by bone name) when there are fewer than two
// ragdoll bones, else the ragdoll death; every death reports one kill.
class NpcHealth : public Behaviour {
 public:
  float hitPoints = 100;
  List<Ref<Rigidbody>> ragdollBones;
  bool ragdollActive = false;
  Ref<GameObject> bar;
  Ref<GameObject> HealthImage;
  Ref<Template> deadReplacement;
  // Seconds a ragdoll (or a body with no replacement) lies before it goes; below 0, as long as
  // the mission's dead-body remover leaves a dead replacement (a replacement keeps its own).
  float corpseLifetime = -1;
  float CorpseLifetime() const { return corpseLifetime >= 0 ? corpseLifetime : kDeadBodyDelay; }
  float hitReactTime = 0.4f;  // the hit clip's hold on the AI
  Ref<AudioClip> hitSound;
  Ref<AudioClip> deathSound;
  // A kill by a hit at least this strong (its force's length) falls as a ragdoll when the model
  // has RagdollLimbs; weaker kills swap in deadReplacement. Below 0: never.
  float ragdollForce = 300;
  float ragdollImpulse = 0.05f;  // of the killing force, pushed into the nearest limb
  float bulletTimeChance = 0;  // of a kill slowing time for a moment (0 off)
  float tapDamage = 0;         // a tap released over the NPC hits it this hard (0 off)
  int hits = 0;

  // The kill report the game installs (its objective handler); unset, deaths report to nobody.
  static inline std::function<void()> reportKill;

  void ApplyDamage(float damage, Vec3 point, Vec3 force, bool sneak);
  // Poses dst and its descendants like src, matching children by name.
  static void CopyPose(Transform& src, Transform& dst);

  void OnCreate() override;
  void OnLateStep() override;
  void OnTapRelease() override;

 private:
  void Death(Vec3 point, Vec3 force);
  void PlainDeath();
  void RagdollDeath(Vec3 point, Vec3 force);
  void BuildRagdoll(Vec3 velocity);
  // What the bar was last turned from, and the local turn that gave; and the bar's transform
  // (null: no shown bar) as found for the handle in from at hierarchy epoch seen.
  struct Faced {
    Handle image;
    Quat camera{0, 0, 0, 0}, parent{0, 0, 0, 0}, local{0, 0, 0, 0};
    Handle from;
    std::uint64_t seen = 0;
    Transform* transform = nullptr;
  } faced_;
};

// Waves of NPCs: a warm-up, then a wave of numberToSpawn NPCs spread over the spawn points;
// when killedCount reaches numberToSpawn the next wave (StartNextWave) comes, larger by
// increasePerWave. The wave and warm-up texts are the HUD objects the player shows in wave play.
class WaveManager : public Behaviour {
 public:
  int killedCount = 0;
  int numberToSpawn = 5;
  int wave = 0;
  int increasePerWave = 2;
  float warmUp = 5;         // seconds before each wave
  float spawnInterval = 1;  // seconds between a wave's NPCs
  bool autoStart = false;   // the first wave starts by itself
  List<Ref<Template>> npcs;
  List<Ref<NpcSpawnPoint>> spawnPoints;
  Ref<Text> waveText;
  Ref<Text> warmupText;
  bool warmingUp = false;
  int spawnedThisWave = 0;

  Routine StartNextWave();
  void OnStart() override;
};

// A group of NPCs placed once in a scene that serves every level's start: before the first
// frame it moves to where the player stands and turns to the player's facing, so everything
// under it (spawn points, squads) is laid out around the player.
class NpcGroup : public Behaviour {
 public:
  bool followPlayer = true;
  void OnStart() override;
};

// One faction's NPCs in a fight: it keeps up to keepAlive of them alive, each made at one of its
// spawn points (on the navigation mesh, with a path to the player), replacing the fallen after
// spawnDelay until total have come (-1: no end). Its NPCs take its faction, and every renderer
// of theirs is blended toward its tint by the tint's alpha, so the factions look apart.
class NpcSquad : public Behaviour {
 public:
  int faction = 1;
  List<Ref<Template>> npcs;
  List<Ref<Transform>> spawnPoints;  // empty: its own position
  int keepAlive = 4;
  int total = -1;
  float spawnDelay = 2;
  float firstDelay = 0.5f;           // seconds after the start before the first comes
  bool huntPlayer = true;
  Color tint{1, 1, 1, 0};
  Color markerColor{0, 0, 0, 0};     // minimap marker colour (alpha 0 keeps the template's)
  float searchRadius = 10;           // how far from a point the mesh may lie
  int spawned = 0;
  List<Ref<NpcBrain>> alive;
  float nextSpawn = 0;

  // Makes one NPC now at the next usable point; null when no point is usable or no template set.
  NpcBrain* SpawnOne();
  void OnStart() override;
  void OnFrame() override;

 private:
  int nextPoint_ = 0;
};

}  // namespace rw
