#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Format.h"
#include "platform/Log.h"
#include "platform/Minimap.h"
#include "platform/Navigation.h"
#include "platform/Npc.h"
#include "platform/Objects.h"
#include "platform/Prefetch.h"
#include "platform/Random.h"
#include "platform/Render.h"
#include "platform/Time.h"
#include "kits/player/PassLines.h"

namespace rw {

namespace {

struct BarLines {
  const void* health = nullptr;
  const void* bar = nullptr;
  const void* parent = nullptr;
};
PassLines<BarLines> gBarLines;
constexpr std::size_t kBarsAhead = 4;

// The calling bar's entry, after asking for the lines of the turn kBarsAhead later.
BarLines& NoteBarTurn() {
  const BarLines* next = nullptr;
  BarLines& mine = gBarLines.Turn(kBarsAhead, next);
  if (next) {
    if (next->health) PrefetchLines(next->health, sizeof(NpcHealth));
    if (next->bar) Transform::PrefetchLocal(next->bar);
    if (next->parent) Transform::PrefetchLocal(next->parent);
  }
  return mine;
}

}  // namespace

void NpcHealth::OnCreate() {
  // A missing child ends this step here, leaving the bar unset.
  HealthImage = &GetTransform().GetChild(1).Owner();
  bar = &HealthImage->GetTransform().GetChild(1).Owner();
  Log::Write(Format::Bool(ragdollActive));
}

void NpcHealth::CopyPose(Transform& src, Transform& dst) {
  dst.SetPosition(src.Position());
  dst.SetRotation(src.Rotation());
  for (Transform* c : dst.Children()) {
    for (Transform* s : src.Children()) {
      if (s->Owner().Name() == c->Owner().Name()) {
        CopyPose(*s, *c);
        break;
      }
    }
  }
}

void NpcHealth::ApplyDamage(float damage, Vec3 point, Vec3 force, bool sneak) {
  if (!(hitPoints > 0)) return;  // dead already: reported once
  if (!std::isfinite(damage)) damage = std::isnan(damage) ? 0 : damage;
  if (sneak) damage *= 32;
  ++hits;
  if (hitPoints - damage <= 0) {
    hitPoints = 0;
  } else {
    hitPoints -= damage;
    if (!sneak) {
      Log::Write("Enemy Health " + Format::Float(hitPoints));
      if (bar) bar->GetTransform().SetLocalScale({hitPoints / 200.0f, 1, 1});
    }
    if (hitSound) AudioSource::PlayClipAtPoint(hitSound, point, 0.7f);
    if (NpcBrain* brain = GetComponent<NpcBrain>()) brain->OnHit(point - force);
    return;
  }
  Death(point, force);
}

void NpcHealth::Death(Vec3 point, Vec3 force) {
  NpcBrain* brain = GetComponent<NpcBrain>();
  // The limbs become bodies or a dead body's pose: all of them where the clips put them, even
  // on a model whose last frame posed only what carries its colliders.
  if (auto* anim = Owner().GetComponentInChildren<Animation>()) anim->CompletePose();
  // A strong enough blow makes the model's limbs bodies, going on at the speed it walked.
  const float strength = glm::length(force);
  if (ragdollForce >= 0 && std::isfinite(strength) && strength >= ragdollForce) {
    auto* agent = GetComponent<NavMeshAgent>();
    BuildRagdoll(agent && agent->IsActiveAndEnabled() ? agent->Velocity() : Vec3(0));
  }
  if (brain) brain->Die();
  if (deathSound) AudioSource::PlayClipAtPoint(deathSound, GetTransform().Position(), 0.9f);
  if (bulletTimeChance > 0 && Random::Value() < bulletTimeChance) Log::Write("Bullet time");
  if (brain && brain->spawnPoint) brain->spawnPoint->NpcDied(*brain);

  if (ragdollBones.Count() < 2) {
    Log::Write("Enemy killedddddd");
    PlainDeath();
  } else if (!ragdollActive) {
    Log::Write("Enemy Killed");
    // Pieces a scene left out are skipped: the kill still counts.
    if (bar) bar->GetTransform().SetLocalScale({0, 1, 1});
    if (HealthImage) HealthImage->SetActive(false);
    RagdollDeath(point, force);
    if (auto* marker = GetComponent<MinimapMarker>()) marker->SetEnabled(false);
  }
  // Only the player's kills are reported; rivals killing each other pay nobody.
  if (reportKill && !(brain && brain->killedByNpc)) reportKill();
}

void NpcHealth::PlainDeath() {
  Log::Write("zombie dead");
  GameObject& self = Owner();
  if (deadReplacement) {
    GameObject& body = Instantiate(deadReplacement, GetTransform().Position(), GetTransform().Rotation());
    CopyPose(GetTransform(), body.GetTransform());
    Log::Write("zombie dead2222");
    self.SetActive(false);
    Destroy(self);
    return;
  }
  // No replacement: the body itself lies down and goes after the dead-body delay.
  Log::Write("zombie dead2222");
  for (Collider* c : self.GetComponentsInChildren<Collider>()) c->SetEnabled(false);
  if (HealthImage) HealthImage->SetActive(false);
  Destroy(self, CorpseLifetime());
}

void NpcHealth::BuildRagdoll(Vec3 velocity) {
  if (ragdollBones.Count() >= 2) return;  // the scene gave its own bones
  std::vector<RagdollLimb*> limbs = Owner().GetComponentsInChildren<RagdollLimb>();
  if (limbs.size() < 2) return;
  // Parents come before their children here, so each joint finds the body above it.
  ragdollBones.clear();
  for (RagdollLimb* limb : limbs) ragdollBones.push_back(&limb->Build(velocity));
}

void NpcHealth::RagdollDeath(Vec3 point, Vec3 force) {
  GameObject& self = Owner();
  if (auto* agent = GetComponent<NavMeshAgent>()) agent->SetEnabled(false);
  if (auto* anim = self.GetComponentInChildren<Animation>()) anim->SetEnabled(false);
  // What the living body was hit and blocked with would hold the limbs fast.
  for (Collider* c : self.GetComponentsInChildren<Collider>())
    if (!c->Owner().GetComponentInParent<Rigidbody>()) c->SetEnabled(false);
  // The killing blow goes to the bone nearest the hit; the others follow through the joints.
  Rigidbody* nearest = nullptr;
  float best = std::numeric_limits<float>::infinity();
  for (const Ref<Rigidbody>& bone : ragdollBones) {
    Rigidbody* rb = bone.Get();
    if (!rb) continue;
    rb->isKinematic = false;
    rb->useGravity = true;
    rb->WakeUp();
    float d = glm::length(rb->GetTransform().Position() - point);
    if (d < best) {
      best = d;
      nearest = rb;
    }
  }
  const Vec3 impulse = force * ragdollImpulse;
  if (nearest && std::isfinite(impulse.x) && std::isfinite(impulse.y) && std::isfinite(impulse.z))
    nearest->Owner().AddComponent<RagdollPush>().impulse = impulse;
  ragdollActive = true;
  Destroy(self, CorpseLifetime());
}

void NpcHealth::OnTapRelease() {
  if (tapDamage > 0) ApplyDamage(tapDamage, GetTransform().Position() + Vec3(0, 1, 0), {0, 0, 0}, false);
}

void NpcHealth::OnLateStep() {
  // Bound by memory with many NPCs: what the bars a few turns ahead read is asked for now, at
  // the addresses those turns used last frame.
  BarLines& lines = NoteBarTurn();
  // The bar faces the camera.
  // Nothing was destroyed, reparented, shown or hidden since the bar was last found, so it is
  // the same transform, shown or hidden as then, without a look at its object.
  const std::uint64_t epoch = Transform::HierarchyEpoch();
  if (faced_.seen != epoch || faced_.from != HealthImage.GetHandle()) {
    GameObject* go = HealthImage.Get();
    faced_.from = HealthImage.GetHandle();
    faced_.seen = epoch;
    faced_.transform = go && go->ActiveInHierarchy() ? &go->GetTransform() : nullptr;
  }
  Transform* image = faced_.transform;
  lines = {this, image, image ? image->Parent() : nullptr};
  if (!image) return;
  // Looked up once a frame for every bar rather than by each. A new world counts its frames
  // and time from the start again, but creating its objects moves the epoch.
  static long long frame = -1;
  static double now = -1;
  static std::uint64_t camEpoch = 0;
  static Ref<Camera> cam;
  if (frame != Time::FrameCount() || now != Time::RealNow() || camEpoch != epoch) {
    frame = Time::FrameCount();
    now = Time::RealNow();
    camEpoch = epoch;
    cam = Camera::Main();
  }
  Camera* c = cam.Get();
  if (!c) return;
  Transform& t = *image;
  const Quat want = c->GetTransform().Rotation();
  const Quat parent = t.Parent() ? t.Parent()->Rotation() : Quat(1, 0, 0, 0);
  // The same turn worked out from the same two rotations would set what the bar holds: a
  // change of nothing would still tell every cached pose and the physics sync that poses moved.
  if (faced_.from == faced_.image && want == faced_.camera && parent == faced_.parent && t.LocalRotation() == faced_.local)
    return;
  t.SetRotation(want);
  faced_ = {faced_.from, want, parent, t.LocalRotation(), faced_.from, faced_.seen, image};
}

}  // namespace rw
