#include <algorithm>
#include <utility>
#include <cmath>
#include <vector>

#include "platform/Log.h"
#include "platform/Navigation.h"
#include "platform/Npc.h"
#include "platform/Objects.h"
#include "platform/Prefetch.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "kits/player/PassLines.h"

namespace rw {

namespace {

constexpr float kReplanDistance = 0.75f;  // the player moved this far: ask for a new path
constexpr float kSightPeriod = 0.2f;      // seconds between sight rays of one NPC
constexpr float kArrive = 0.6f;
constexpr float kPickPeriod = 0.5f;       // seconds between looks around for a nearer rival

float Flat(Vec3 a, Vec3 b) {
  Vec3 d = b - a;
  d.y = 0;
  return glm::length(d);
}

// Where each turn of the frame's pass over the brains read last frame. Addresses only, for
// cache hints: nothing is read through them, so a stale one costs a wasted fetch at worst.
struct BrainLines {
  const void* brain = nullptr;
  const void* owner = nullptr;
  const void* transform = nullptr;
  const void* agent = nullptr;
  const void* anim = nullptr;  // the animation's list of states
  const void* states = nullptr;
  std::size_t statesBytes = 0;
};
PassLines<BrainLines> gBrainLines;
BrainLines* gBrainNow = nullptr;  // the entry of the brain whose turn it is
constexpr std::size_t kBrainsAhead = 2;

// The calling brain's entry, after asking for the lines of the turn kBrainsAhead later.
BrainLines& NoteBrainTurn() {
  const BrainLines* n = nullptr;
  gBrainNow = &gBrainLines.Turn(kBrainsAhead, n);
  if (n) {
    if (n->brain) PrefetchLines(n->brain, sizeof(NpcBrain));
    if (n->owner) PrefetchLines(n->owner, sizeof(GameObject));
    if (n->transform) Transform::Prefetch(reinterpret_cast<std::uintptr_t>(n->transform));
    if (n->agent) PrefetchLines(n->agent, sizeof(NavMeshAgent));
    // Of the animation, the brain reads only where its states are.
    if (n->anim) PrefetchLines(n->anim, sizeof(std::vector<AnimationState>));
    if (n->states) PrefetchLines(n->states, n->statesBytes);
  }
  return *gBrainNow;
}

bool InHierarchy(const Transform* t, const Transform& root) {
  for (; t; t = t->Parent())
    if (t == &root) return true;
  return false;
}

}  // namespace

Vec3 WaypointRoute::Point(int i) const {
  int n = points.Count();
  if (n == 0) return GetTransform().Position();
  int k = ((i % n) + n) % n;
  const Ref<Transform>& p = points[k];
  return p ? p->Position() : GetTransform().Position();
}

void NpcSpawnPoint::Link(NpcBrain& npc) {
  npc.spawnPoint = this;
  ++spawned;
}

void NpcSpawnPoint::NpcDied(NpcBrain& npc) {
  ++died;
  if (onNpcDied) onNpcDied(npc);
}

NavMeshAgent* NpcBrain::Agent() const {
  // Nothing anywhere was destroyed, moved in the hierarchy or shown or hidden since it was
  // last found good: it still is, without a look at the object.
  const std::uint64_t now = Transform::HierarchyEpoch();
  if (agentSeen_ == now) return agentRaw_;
  NavMeshAgent* a = agent_.Get();
  if (!a || a->IsDestroying()) {
    a = GetComponent<NavMeshAgent>();
    agent_ = a;
  }
  agentRaw_ = a;
  agentSeen_ = a && !a->IsDestroying() ? now : 0;
  return a;
}

Animation* NpcBrain::Anim() const {
  const std::uint64_t now = Transform::HierarchyEpoch();
  if (animSeen_ == now) return animRaw_;
  // Kept while the hierarchy stands and the model stays shown.
  Animation* a = anim_.Get();
  if (!(a && !a->IsDestroying() && animEpoch_ == GetTransform().TreeStamp() && Owner().ActiveInHierarchy() &&
        a->Owner().ActiveInHierarchy())) {
    a = Owner().GetComponentInChildren<Animation>();
    anim_ = a;
    animEpoch_ = GetTransform().TreeStamp();
  }
  animRaw_ = a;
  animSeen_ = a && !a->IsDestroying() && Owner().ActiveInHierarchy() && a->Owner().ActiveInHierarchy() ? now : 0;
  return a;
}

GameObject* NpcBrain::FindPlayer() {
  if (!player) player = FindWithTag("Player");
  return player.Get();
}

void NpcBrain::OnStart() {
  if (started_) return;
  started_ = true;
  // It walks on its own from now on: out of the group that placed it (a squad under the
  // player's rig would drag it along, and the player's guns ignore what hangs under their rig).
  if (GetTransform().Parent()) GetTransform().SetParent(nullptr, true);
  FindPlayer();
  home = GetTransform().Position();
  waypoint = firstWaypoint;
  // Groans spread out so that a crowd does not moan in chorus; sound only, so the cosmetic stream.
  groanTimer = Random::Cosmetic().Range(0.5f, std::max(0.5f, groanInterval));
  attackTimer = attackDelay;
  const double key = home.x * 0.7548776662 + home.z * 0.5698402910 + Time::Now() * 1.6180339887;
  spread_ = static_cast<float>(key - std::floor(key));
  pickTimer_ = kPickPeriod * spread_;
  if (faction != 0 && !countedRival_) {
    countedRival_ = true;
    ++rivalsLive_;
  }
  if (huntPlayer) {
    alerted_ = true;
    Enter(NpcState::Chase);
  } else if (route && route->Count() > 0) {
    Enter(NpcState::Patrol);
  } else {
    Enter(NpcState::Idle);
  }
}

void NpcBrain::StartSpawned() {
  spawned = true;
  started_ = false;
  OnStart();
}

void NpcBrain::GoTo(Vec3 position, bool run) {
  if (IsDead()) return;
  lastKnown_ = position;
  alerted_ = true;
  lostTime = 0;
  if (state != NpcState::Attack) Enter(NpcState::Chase);
  MoveTo(position, run ? runSpeed : walkSpeed);
}

void NpcBrain::OnHit(Vec3 from) {
  if (IsDead()) return;
  if (Animation* a = Anim(); a && a->State(hitClip)) a->CrossFade(hitClip, 0.05f);
  if (striker_ && striker_ != this) {
    // Struck by a rival: fight back.
    target = &striker_->Owner();
    pickTimer_ = kPickPeriod;
    GoTo(striker_->GetTransform().Position(), true);
    return;
  }
  if (GameObject* p = FindPlayer()) GoTo(p->GetTransform().Position(), true);
  else GoTo(from, true);
}

void NpcBrain::OnDestroy() {
  if (countedRival_) --rivalsLive_;
  countedRival_ = false;
}

void NpcBrain::Die() {
  if (IsDead()) return;
  if (striker_ && striker_ != this) {
    killedByNpc = true;
    ++striker_->npcKills;
  }
  Enter(NpcState::Dead);
  if (NavMeshAgent* a = Agent()) a->SetEnabled(false);
}

void NpcBrain::ReportNoise(Vec3 position, float radius) {
  for (NpcBrain* b : FindObjectsOfType<NpcBrain>()) {
    if (!b->IsActiveAndEnabled() || b->IsDead()) continue;
    float d = glm::length(b->GetTransform().Position() - position);
    if (d <= radius && d <= b->hearingRange) b->GoTo(position, true);
  }
}

bool NpcBrain::CanSee(GameObject& target) const {
  Transform& self = GetTransform();
  Vec3 eye = self.Position() + Vec3(0, eyeHeight, 0);
  Vec3 to = target.GetTransform().Position() + Vec3(0, 0.5f, 0) - eye;
  float dist = glm::length(to);
  if (dist > sightRange) return false;
  if (dist < 1e-3f) return true;
  Vec3 flatTo(to.x, 0, to.z), fwd = self.Forward();
  fwd.y = 0;
  if (glm::length(flatTo) > 1e-3f && glm::length(fwd) > 1e-3f) {
    float c = glm::dot(glm::normalize(flatTo), glm::normalize(fwd));
    if (c < std::cos(sightAngle * 0.5f * math::kDegToRad)) return false;
  }
  for (const RaycastHit& h : Physics::RaycastAll(eye, to, dist)) {
    const Transform* t = h.GetTransform();
    if (InHierarchy(t, self)) continue;
    return InHierarchy(t, target.GetTransform());
  }
  return true;  // nothing between: the target has no collider of its own
}

void NpcBrain::Play(const std::string& clip, float fade) {
  Animation* a = Anim();
  if (!a || clip.empty()) return;
  // Already the clip in front (the first playing state with the most weight): nothing to look up.
  const AnimationState* front = nullptr;
  if (gBrainNow && gBrainNow->brain == this) {
    gBrainNow->anim = &a->States();
    gBrainNow->states = a->States().data();
    gBrainNow->statesBytes = a->States().size() * sizeof(AnimationState);
  }
  for (const AnimationState& s : a->States())
    if (s.IsPlaying() && (!front || s.weight > front->weight)) front = &s;
  if (front && front->Name() == clip) return;
  if (!a->State(clip)) return;
  a->CrossFade(clip, fade);
}

void NpcBrain::Enter(NpcState s) {
  state = s;
  switch (s) {
    case NpcState::Idle: Halt(); Play(idleClip); break;
    case NpcState::Patrol: Patrol(); break;
    case NpcState::Chase: break;
    case NpcState::Attack: Halt(); break;
    case NpcState::Dead: Halt(); Play(deathClip, 0.1f); break;
  }
}

void NpcBrain::MoveTo(Vec3 target, float speed) {
  NavMeshAgent* a = Agent();
  if (!a) return;
  a->speed = speed;
  if (a->IsStopped()) a->Resume();
  if (glm::length(target - lastDestination_) > kReplanDistance || !a->HasPath()) {
    lastDestination_ = target;
    a->SetDestination(target);
  }
  Play(speed > (walkSpeed + runSpeed) * 0.5f ? runClip : walkClip);
}

void NpcBrain::Halt() {
  if (NavMeshAgent* a = Agent(); a && !a->IsStopped()) a->Stop();
  lastDestination_ = Vec3(1e9f, 0, 0);
}

void NpcBrain::Patrol() {
  if (!route || route->Count() == 0) {
    if (Flat(GetTransform().Position(), home) > kArrive) MoveTo(home, walkSpeed);
    else Enter(NpcState::Idle);
    return;
  }
  MoveTo(route->Point(waypoint), patrol ? walkSpeed : runSpeed);
}

void NpcBrain::Strike(GameObject& foe) {
  ++blows;
  Play(attackClip, 0.1f);
  if (attackSound) AudioSource::PlayClipAtPoint(attackSound, GetTransform().Position(), 0.8f);
  if (Component* pc = foe.GetComponentByName("PlayerCharacter")) {
    CallOperation(*pc, "ApplyDamage", {Value(static_cast<double>(attackDamage))});
    return;
  }
  // A rival takes the blow through its damage component, as a shot would reach it.
  NpcHealth* health = foe.GetComponent<NpcHealth>();
  if (!health) return;
  Vec3 at = foe.GetTransform().Position() + Vec3(0, 1.2f, 0);
  Vec3 push = at - GetTransform().Position();
  push.y = 0;
  if (glm::length(push) > 1e-3f) push = glm::normalize(push) * 2.0f;
  // Put back even when the damage throws, or every later hit would pass for a rival's.
  struct Landing {
    NpcBrain* outer;
    ~Landing() { striker_ = outer; }
  } landing{std::exchange(striker_, this)};
  health->ApplyDamage(attackDamage, at, push, false);
}

NpcBrain* NpcBrain::NearestRival() {
  // A plain horde of one faction never looks.
  if (rivalsLive_ == 0 && faction == 0) return nullptr;
  Vec3 self = GetTransform().Position();
  std::vector<std::pair<float, NpcBrain*>> near;
  for (NpcBrain* b : FindLiveObjectsOfType<NpcBrain>()) {
    if (b == this || !IsRival(*b) || b->IsDead()) continue;
    float d = glm::length(b->GetTransform().Position() - self);
    if (d <= rivalRange) near.emplace_back(d, b);
  }
  std::sort(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // Sight rays for the nearest few only.
  int rays = 0;
  for (auto& [d, b] : near) {
    if (d < attackRange * 2 || CanSee(b->Owner())) return b;
    if (++rays == 3) break;
  }
  return nullptr;
}

GameObject* NpcBrain::PickTarget(GameObject* p, bool playerLive, float dt) {
  GameObject* cur = target.Get();
  if (cur && cur != p) {
    NpcBrain* b = cur->GetComponent<NpcBrain>();
    if (!b || b->IsDead() || !cur->ActiveInHierarchy()) {
      cur = nullptr;
      pickTimer_ = 0;  // the rival fell: look again now
    }
  }
  pickTimer_ -= dt;
  if (pickTimer_ <= 0) {
    pickTimer_ += kPickPeriod;
    if (pickTimer_ <= 0) pickTimer_ = kPickPeriod;
    if (NpcBrain* r = NearestRival()) cur = &r->Owner();
    else if (cur != p) cur = nullptr;
  }
  if (!cur && playerLive) cur = p;
  target = cur;
  return cur;
}

void NpcBrain::Chase(GameObject& target, bool rival, float dt) {
  Transform& self = GetTransform();
  Vec3 at = target.GetTransform().Position();
  // A rival is only taken on while it is near and in sight, so it counts as seen.
  bool sees = huntPlayer || rival;
  // Sight is sampled a few times a second, each NPC on its own phase.
  auto phase = [&] { return std::fmod(static_cast<float>(Time::Now()) + spread_ * kSightPeriod, kSightPeriod); };
  if (!sees && (lostTime == 0 || phase() < dt)) sees = CanSee(target);
  if (sees) {
    lastKnown_ = at;
    lostTime = 0;
  } else {
    lostTime += dt;
  }
  if (!sees && lostTime > giveUpTime) {
    alerted_ = false;
    lostTime = 0;
    Enter(route && route->Count() > 0 ? NpcState::Patrol : NpcState::Idle);
    if (state == NpcState::Idle && Flat(self.Position(), home) > kArrive) {
      state = NpcState::Patrol;
      MoveTo(home, walkSpeed);
    }
    return;
  }
  if (Flat(self.Position(), at) <= attackRange && std::fabs(self.Position().y - at.y) < 2.0f) {
    attackTimer = attackDelay;
    Enter(NpcState::Attack);
    return;
  }
  MoveTo(sees ? at : lastKnown_, runSpeed);
  if (!sees && Flat(self.Position(), lastKnown_) < kArrive) Play(idleClip);
}

void NpcBrain::Groan(float dt) {
  if (!groanSound || groanInterval <= 0) return;
  groanTimer -= dt;
  if (groanTimer > 0) return;
  groanTimer = groanInterval * Random::Cosmetic().Range(0.7f, 1.3f);
  AudioSource::PlayClipAtPoint(groanSound, GetTransform().Position(), 0.5f);
}

void NpcBrain::KeepOff(const GameObject& p) {
  Transform& self = GetTransform();
  Vec3 at = self.Position(), centre = p.GetTransform().Position();
  if (std::fabs(at.y - centre.y) > 2.0f || !(keepOff > 0)) return;
  Vec3 away(at.x - centre.x, 0, at.z - centre.z);
  float d = glm::length(away);
  if (d >= keepOff) return;
  if (d < 1e-3f) {
    away = -self.Forward();
    away.y = 0;
    d = glm::length(away);
    if (d < 1e-3f) away = Vec3(0, 0, 1), d = 1;
  }
  const Vec3 to = Vec3(centre.x, at.y, centre.z) + away * (keepOff / d);
  // Along the mesh, so that a zombie backed against a wall stops at it rather than in it.
  NavMeshAgent* a = Agent();
  if (a && a->IsActiveAndEnabled() && a->Nudge(to)) return;
  // Off the mesh: moved by hand, and the agent takes the new place at the next step.
  self.SetPosition(to);
}

void NpcBrain::OnFrame() {
  // Bound by memory: what the brains a few turns ahead read of their objects, agents and
  // animations is asked for now, at the addresses those turns used last frame.
  BrainLines& lines = NoteBrainTurn();
  if (IsDead()) return;
  float dt = Time::Delta();
  if (dt <= 0) return;
  lines.brain = this;
  Groan(dt);
  GameObject* p = FindPlayer();
  GameObject* foe = PickTarget(p, p && p->ActiveInHierarchy(), dt);
  const bool rival = foe && foe != p;
  Transform& self = GetTransform();
  lines.owner = &Owner();
  lines.transform = &self;
  lines.agent = agentSeen_ ? agentRaw_ : nullptr;
  if (animSeen_) lines.anim = &animRaw_->States();  // and the states, when it plays a clip
  if (p && p->ActiveInHierarchy()) KeepOff(*p);

  switch (state) {
    case NpcState::Idle:
    case NpcState::Patrol: {
      if (foe && (rival || huntPlayer || CanSee(*foe))) {
        alerted_ = true;
        lostTime = 0;
        Enter(NpcState::Chase);
        break;
      }
      if (state == NpcState::Idle) {
        if (route && route->Count() > 0) Enter(NpcState::Patrol);
        break;
      }
      if (!route || route->Count() == 0) {
        Patrol();
        break;
      }
      if (watchTimer > 0) {
        watchTimer -= dt;
        if (watchTimer <= 0) {
          waypoint = (waypoint + 1) % route->Count();
          Patrol();
        }
        break;
      }
      if (Flat(self.Position(), route->Point(waypoint)) < kArrive) {
        if (standWatch) {
          watchTimer = watchTime;
          Halt();
          Play(idleClip);
        } else {
          waypoint = (waypoint + 1) % route->Count();
          Patrol();
        }
      } else {
        Patrol();
      }
      break;
    }
    case NpcState::Chase:
      if (!foe) {
        Enter(NpcState::Idle);
        break;
      }
      Chase(*foe, rival, dt);
      break;
    case NpcState::Attack: {
      if (!foe) {
        Enter(NpcState::Idle);
        break;
      }
      Vec3 at = foe->GetTransform().Position();
      Vec3 to = at - self.Position();
      to.y = 0;
      if (glm::length(to) > 1e-3f) self.SetRotation(math::Slerp(self.Rotation(), math::LookRotation(to), std::min(1.0f, 8 * dt)));
      if (Flat(self.Position(), at) > attackRange * 1.25f) {
        Enter(NpcState::Chase);
        Chase(*foe, rival, dt);
        break;
      }
      attackTimer -= dt;
      if (attackTimer <= 0) {
        attackTimer += attackInterval;
        Strike(*foe);
      } else if (Animation* a = Anim(); a && !a->IsPlaying(attackClip)) {
        Play(idleClip);
      }
      break;
    }
    case NpcState::Dead: break;
  }
}

}  // namespace rw
