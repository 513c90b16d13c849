/*
 * Turns the scene into decisions for a bot, one step at a time. Look rebuilds the lists of seen
 * enemies, map positions and beacons, and Choose returns a pointer into the list it is given, so
 * that result must not outlive the next Look. PathFollower, AimControl and Trigger keep clocks and
 * last results between calls, so they expect one call a frame with that frame's dt. Gun worth is
 * worked out afresh on each call.
 */
#include "kits/player/AutoPilotParts.h"

#include <algorithm>
#include <cmath>

#include "platform/Minimap.h"
#include "platform/Navigation.h"
#include "platform/Npc.h"
#include "platform/Objects.h"
#include "platform/Physics.h"
#include "platform/Player.h"
#include "platform/Shooting.h"

namespace rw::pilot {

// Straight down, (0, -1, 0), gives pitch 90, and (1, 0, 0) gives yaw 90. The clamp keeps rounding
// in the division from pushing asin outside its domain, which would give NaN.
Vec2 Angles(Vec3 d) {
  const float len = glm::length(d);
  if (len <= 0) return {0, 0};
  d /= len;
  return {std::atan2(d.x, d.z) * math::kRadToDeg, std::asin(std::clamp(-d.y, -1.0f, 1.0f)) * math::kRadToDeg};
}

float Wrap(float degrees) {
  // Adding 180 first lets the remainder do the folding: 190 becomes 370, then 10, then -170. fmod
  // keeps the sign of its input, so -190 leaves -10 and needs the extra turn to end at 170.
  // Exactly 180 comes out as -180.
  float a = std::fmod(degrees + 180.0f, 360.0f);
  if (a < 0) a += 360.0f;
  return a - 180.0f;
}

namespace {

bool Within(const GameObject& object, const GameObject& root) {
  return &object == &root || object.GetTransform().IsChildOf(root.GetTransform());
}

// The middle of the body and half its width, from its colliders.
Sighting Body(GameObject& o) {
  Sighting s;
  s.object = &o;
  s.aimPoint = o.GetTransform().Position() + Vec3{0, 1, 0};
  if (auto* c = o.GetComponent<Collider>()) {
    const Bounds b = c->GetBounds();
    // A little above the middle: the chest, where a person aims.
    s.aimPoint = b.center + Vec3{0, b.extents.y * 0.2f, 0};
    // The narrower side counts, and the floor of 0.15 keeps a very thin collider from asking for
    // an impossibly exact aim.
    s.radius = std::max(0.15f, std::min(b.extents.x, b.extents.z));
  }
  return s;
}

// Whether the first thing a ray from the eye meets, past the player's own body, is the target.
bool ClearLine(const GameObject& player, Vec3 eye, const Sighting& s) {
  const Vec3 d = s.aimPoint - eye;
  const float dist = glm::length(d);
  if (dist < 1e-3f) return true;
  // The ray runs 0.5 past the aim point, so a surface just behind that point still counts. If
  // nothing but the player is hit, the line is clear, which lets a target without a collider be
  // seen.
  for (const RaycastHit& hit : Physics::RaycastAll(eye, d / dist, dist + 0.5f)) {
    GameObject* o = hit.Object();
    if (!o || Within(*o, player)) continue;
    return Within(*o, *s.object);
  }
  return true;
}

}  // namespace

std::vector<GameObject*> Senses::Enemies() {
  std::vector<GameObject*> out;
  for (NpcHealth* h : FindLiveObjectsOfType<NpcHealth>()) {
    auto* brain = h->GetComponent<NpcBrain>();
    if (h->hitPoints > 0 && !(brain && brain->IsDead())) out.push_back(&h->Owner());
  }
  // Stand-in targets leave the scene once shot.
  for (BulletHitTarget* t : FindLiveObjectsOfType<BulletHitTarget>())
    if (t->hideOnReport && t->reports == 0) out.push_back(&t->Owner());
  return out;
}

void Senses::Look(GameObject& player, Vec3 eye, Vec3 viewForward, float range, float viewCone, float nearSense) {
  seen_.clear();
  onMap_.clear();
  const Vec3 feet = player.GetTransform().Position();
  Minimap* map = FindObjectOfType<Minimap>();
  // Comparing cosines saves an acos per enemy: a cone of 90 degrees accepts a dot product of 0.707
  // or more.
  const float cosHalf = std::cos(viewCone * 0.5f * math::kDegToRad);
  for (GameObject* e : Enemies()) {
    Sighting s = Body(*e);
    const Vec3 d = s.aimPoint - eye;
    s.distance = glm::length(d);
    if (map) {
      const Vec3 flat = e->GetTransform().Position() - feet;
      auto* marker = e->GetComponent<MinimapMarker>();
      // This comes before the range and sight tests, so enemies behind walls are listed too.
      // Height is ignored.
      if (marker && marker->Enabled() && glm::length(Vec2{flat.x, flat.z}) <= map->radius)
        onMap_.push_back(e->GetTransform().Position());
    }
    if (s.distance > range) continue;
    const bool inView = s.distance > 0 && glm::dot(d / s.distance, viewForward) >= cosHalf;
    if (!inView && s.distance > nearSense) continue;
    if (ClearLine(player, eye, s)) seen_.push_back(s);
  }
  // The radius is not cleared here, so it means something only while zone_ holds a value.
  zone_.reset();
  zoneObject_ = nullptr;
  beacons_.clear();
  for (MinimapMarker* m : FindLiveObjectsOfType<MinimapMarker>()) {
    GameObject& o = m->Owner();
    if (m->area > 0) {
      // The first marker with an area becomes the zone; later ones are skipped and do not become
      // beacons either.
      if (!zone_) {
        zone_ = m->GetTransform().Position();
        zoneRadius_ = m->area;
        zoneObject_ = &o;
      }
      continue;
    }
    // A dot that is no zombie and not the player: somewhere to go.
    if (o.GetComponent<NpcHealth>() || o.GetComponent<BulletHitTarget>() || Within(o, player)) continue;
    beacons_.push_back(m->GetTransform().Position());
  }
  std::sort(beacons_.begin(), beacons_.end(),
            [&](Vec3 a, Vec3 b) { return glm::length(a - feet) < glm::length(b - feet); });
}

std::optional<Sighting> Senses::Track(GameObject& player, Vec3 eye, GameObject& object, float range) const {
  // The object is matched by address against the live enemies, so one that has died gives no
  // sighting.
  for (GameObject* e : Enemies()) {
    if (e != &object) continue;
    Sighting s = Body(*e);
    s.distance = glm::length(s.aimPoint - eye);
    if (s.distance <= range && ClearLine(player, eye, s)) return s;
    return std::nullopt;
  }
  return std::nullopt;
}

const Sighting* TargetChoice::Choose(const std::vector<Sighting>& seen, const GameObject* current) const {
  const Sighting* nearest = nullptr;
  const Sighting* kept = nullptr;
  for (const Sighting& s : seen) {
    if (!nearest || s.distance < nearest->distance) nearest = &s;
    if (s.object == current) kept = &s;
  }
  // With a ratio of 0.6 and the current target at 10, another must be nearer than 6 to win. This
  // stops the aim flicking between two enemies at similar distances.
  if (kept && nearest && nearest->distance >= kept->distance * switchRatio) return kept;
  return nearest;
}

Vec3 PathFollower::Step(Vec3 from, Vec3 goal, float dt) {
  stuck_ = false;
  sinceReplan_ += dt;
  if (sidestepLeft_ > 0) sidestepLeft_ -= dt;
  const Vec3 flatToGoal{goal.x - from.x, 0, goal.z - from.z};
  if (glm::length(flatToGoal) < 0.6f) {
    corners_.clear();
    // Restarting the clock keeps time spent at the goal from counting as being stuck.
    checkClock_ = 0;
    return {0, 0, 0};
  }
  const Vec3 g{goal.x - plannedGoal_.x, 0, goal.z - plannedGoal_.z};
  // A new path is planned when none is left, after a second, or once the goal has moved over 1.5
  // on the ground.
  if (corners_.empty() || sinceReplan_ > 1.0f || glm::length(g) > 1.5f) {
    corners_.clear();
    if (Navigation::HasMesh()) Navigation::CalculatePath(from, goal, corners_);
    if (corners_.empty()) corners_ = {from, goal};
    plannedGoal_ = goal;
    sinceReplan_ = 0;
  }
  // The first corner still ahead; the path's start is where the player stood.
  Vec3 next = corners_.back();
  while (!corners_.empty()) {
    const Vec3 c = corners_.front();
    // The last corner is kept however near it is, so there is still something to walk toward.
    if (glm::length(Vec2{c.x - from.x, c.z - from.z}) > 0.5f || corners_.size() == 1) {
      next = c;
      break;
    }
    corners_.erase(corners_.begin());
  }
  Vec3 dir{next.x - from.x, 0, next.z - from.z};
  const float len = glm::length(dir);
  dir = len > 1e-4f ? dir / len : Vec3{0, 0, 0};

  // Walking that gets nowhere: a wall edge, a crate, another body.
  checkClock_ += dt;
  if (checkClock_ >= 0.8f) {
    const float moved = glm::length(Vec2{from.x - lastCheck_.x, from.z - lastCheck_.z});
    // The huge starting value of lastCheck_ marks that no position was sampled yet, so the first
    // check only stores one.
    if (moved < 0.3f && lastCheck_.x < 1e8f) {
      stuck_ = true;
      sideSign_ = -sideSign_;
      // A quarter turn from the walking direction on the ground. The sign flips each time, so a
      // second failure tries the other side.
      sidestep_ = Vec3{dir.z, 0, -dir.x} * static_cast<float>(sideSign_);
      sidestepLeft_ = 0.6f;
      corners_.clear();
    }
    lastCheck_ = from;
    checkClock_ = 0;
  }
  if (sidestepLeft_ > 0) return glm::normalize(sidestep_ + dir * 0.3f);
  return dir;
}

Vec2 AimControl::Turn(Vec2 current, Vec2 wanted, float dt, float rate, float gain) {
  // Only yaw wraps: from 170 to -170 the error is 20, not -340.
  Vec2 error{Wrap(wanted.x - current.x - pending_.x), wanted.y - current.y - pending_.y};
  const float share = std::clamp(gain * dt, 0.0f, 0.6f);
  Vec2 turn = error * share;
  const float cap = rate * dt;
  const float len = glm::length(turn);
  // Both axes shrink by the same factor, so the view keeps its direction of travel. A rate of 180
  // with dt 0.02 allows 3.6 degrees.
  if (len > cap && len > 0) turn *= cap / len;
  pending_ = turn;
  return turn;
}

Trigger::Pull Trigger::Decide(bool onTarget, const Gun& gun, float dt, int burstShots, float burstPause) {
  if (pauseLeft_ > 0) pauseLeft_ -= dt;
  const bool canShoot = gun.magazine > 0 && !gun.reloading;
  if (!onTarget || !canShoot) {
    // Losing the target or running dry in mid-burst also starts the pause.
    if (holding_) pauseLeft_ = burstPause;
    holding_ = false;
    return Pull::None;
  }
  if (gun.automatic) {
    // The burst is measured by the gun's own shot counter, not by time, and lasts at least one
    // shot.
    if (holding_ && gun.shotsFired - burstStart_ >= std::max(1, burstShots)) {
      holding_ = false;
      pauseLeft_ = burstPause;
    }
    if (!holding_ && pauseLeft_ <= 0) {
      holding_ = true;
      burstStart_ = gun.shotsFired;
    }
    return holding_ ? Pull::Hold : Pull::None;
  }
  // One press a shot: the next waits until the last one left and the gun is ready again.
  if (pressedShots_ >= 0 && gun.shotsFired == pressedShots_ && pauseLeft_ > -0.5f) return Pull::None;
  if (!gun.Ready()) return Pull::None;
  pressedShots_ = gun.shotsFired;
  pauseLeft_ = 0;
  return Pull::Press;
}

float WeaponChoice::Worth(const Gun& gun, float distance) {
  if (gun.magazine + gun.reserve <= 0 || distance > gun.range) return 0;
  float perShot = gun.damage * static_cast<float>(std::max(1, gun.pellets));
  // Pellets spread: beyond close range only some of them land.
  if (gun.pellets > 1) {
    // The pattern's radius at this distance. At 5 degrees and 10 away it is about 0.87, so roughly
    // 46 percent of the damage is counted.
    const float spreadAt = std::tan(std::max(gun.spread, 0.5f) * math::kDegToRad) * std::max(distance, 1.0f);
    perShot *= std::clamp(0.4f / std::max(spreadAt, 1e-3f), 0.1f, 1.0f);
  }
  return perShot * std::max(gun.fireRate, 0.1f);
}

int WeaponChoice::Better(const PlayerWeapons& weapons, int currentSlot, float distance) const {
  float currentWorth = 0;
  if (weapons.Owns(currentSlot))
    if (auto* g = weapons.slots[currentSlot]->GetComponent<Gun>()) currentWorth = Worth(*g, distance);
  int best = -1;
  // A margin of 30 percent prevents swapping back and forth: against a current worth of 100
  // another gun needs more than 130. If the current one is worth 0, any usable gun wins.
  float bestWorth = currentWorth * 1.3f;
  for (int slot = 0; slot < weapons.slots.Count(); ++slot) {
    if (slot == currentSlot || !weapons.Owns(slot)) continue;
    auto* g = weapons.slots[slot]->GetComponent<Gun>();
    if (!g) continue;
    const float w = Worth(*g, distance);
    if (w > bestWorth) {
      best = slot;
      bestWorth = w;
    }
  }
  return best;
}

}  // namespace rw::pilot
