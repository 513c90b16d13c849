/*
 * Plays a first-person character by feeding BotInput the axes, buttons and keys a person would
 * use. Each frame OnFrame senses, picks a target, then decides movement, gaze, firing, reloading
 * and weapon changes. The order matters: aimAt and seenFor gate aiming and shooting, and the
 * chosen move steers the gaze when there is nothing to aim at. Parts carries the memory between
 * frames, and Release drops all held input when play cannot go on.
 */
#include "platform/AutoPilot.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "kits/player/AutoPilotParts.h"
#include "platform/Input.h"
#include "platform/Navigation.h"
#include "platform/Player.h"
#include "platform/Random.h"
#include "platform/Render.h"
#include "platform/Shooting.h"
#include "platform/Time.h"

namespace rw {

// Memory kept between frames. hurtClock, reloadClock and wanderClock are set and run down;
// unseenFor and switchClock count up.
struct AutoPilot::Parts {
  pilot::Senses senses;
  pilot::TargetChoice choice;
  pilot::PathFollower path;
  pilot::AimControl aim;
  pilot::Trigger trigger;
  pilot::WeaponChoice weapons;
  // What the bot holds down, so it lets go only of what it pressed.
  bool fireHeld = false;
  bool runHeld = false;
  bool axesFed = false;
  // Negative until health has been read once, so the first frame is not taken for a hit.
  float lastHealth = -1;
  float hurtClock = 0;      // seconds since the last hit with nothing in sight
  float unseenFor = 0;      // seconds with no zombie in sight
  float switchClock = 0;    // seconds since the last weapon change
  float reloadClock = 0;
  float wanderClock = 0;
  bool wandering = false;
  Vec3 wanderGoal{0, 0, 0};
  float scanSign = 1;
};

namespace {

Camera* Eye(GameObject& player) {
  if (auto* h = player.GetComponent<GunHandling>(); h && h->view) return h->view.Get();
  return player.GetComponentInChildren<Camera>(true);
}

// The key (1 to 9) that draws a slot, or "" when no key does.
std::string KeyFor(const PlayerControls* controls, int slot) {
  if (!controls) return "";
  // Position in the list gives the key: a slot found at index 2 is drawn with "3", and the first
  // match wins.
  for (int i = 0; i < controls->numberSlots.Count() && i < 9; ++i)
    if (controls->numberSlots[i] == slot) return std::to_string(i + 1);
  return "";
}

}  // namespace

void AutoPilot::OnStart() {
  if (!parts_) parts_ = std::make_shared<Parts>();
}

void AutoPilot::OnDisable() { Release(); }

// The flags are cleared after letting go, so calling this on every idle frame sends nothing
// further.
void AutoPilot::Release() {
  if (!parts_) return;
  Parts& p = *parts_;
  if (p.fireHeld) BotInput::Button("Fire1", false);
  if (p.runHeld) BotInput::Button("Run", false);
  if (p.axesFed)
    for (const char* axis : {"Horizontal", "Vertical", "Mouse X", "Mouse Y"}) BotInput::Axis(axis, 0);
  p.fireHeld = p.runHeld = p.axesFed = false;
  p.aim.Reset();
  mode = PilotMode::Idle;
}

void AutoPilot::OnFrame() {
  // Repeated from OnStart so that the frame does not depend on it having run.
  if (!parts_) parts_ = std::make_shared<Parts>();
  Parts& p = *parts_;
  auto* player = GetComponent<PlayerCharacter>();
  auto* motor = GetComponent<FirstPersonMotor>();
  auto* handling = GetComponent<GunHandling>();
  Camera* eyeCam = Eye(Owner());
  const float dt = Time::Delta();
  // Nothing to play while the clock stands (briefing, menu, dialogs) or once the player is down.
  if (!player || !motor || !handling || !eyeCam || dt <= 0 || player->dead || player->menuShown ||
      !GunHandling::drawGui) {
    Release();
    return;
  }

  const Vec3 feet = GetTransform().Position();
  Transform& eyeT = eyeCam->GetTransform();
  const Vec3 eye = eyeT.Position();
  const Vec3 look = eyeT.Forward();
  p.senses.Look(Owner(), eye, look, sightRange, viewCone, 3.5f);

  // A hit with nothing in sight: turn to find who struck.
  if (p.lastHealth >= 0 && player->hitPoints < p.lastHealth && p.senses.Seen().empty()) p.hurtClock = 1.2f;
  p.lastHealth = player->hitPoints;
  if (p.hurtClock > 0) p.hurtClock -= dt;

  // The target: the one in sight, kept while it stays in plain sight even outside the cone.
  std::optional<pilot::Sighting> aimAt;
  if (target) {
    if (GameObject* t = target.Get(); t && t->ActiveInHierarchy()) aimAt = p.senses.Track(Owner(), eye, *t, sightRange);
  }
  // A change of target restarts seenFor, so the reaction time is served again for each new one.
  if (const pilot::Sighting* best = p.choice.Choose(p.senses.Seen(), aimAt ? aimAt->object : nullptr)) {
    if (!aimAt || best->object != aimAt->object) {
      aimAt = *best;
      seenFor = 0;
    }
  }
  if (aimAt) {
    if (target.Get() != aimAt->object) seenFor = 0;
    target = aimAt->object;
    seenFor += dt;
    p.unseenFor = 0;
  } else {
    target = Ref<GameObject>();
    seenFor = 0;
    p.unseenFor += dt;
  }

  Gun* gun = handling->gun.Get();
  auto* weapons = GetComponent<PlayerWeapons>();
  // Without a maximum the share counts as full, which avoids dividing by zero.
  const float healthShare = player->maxHitPoints > 0 ? player->hitPoints / player->maxHitPoints : 1;

  // ---- Where to go ----
  Vec3 move{0, 0, 0};
  bool run = false;
  // Closes to within 80% of the gun's range: with a range of 50 and an engageRange of 60 it stops
  // at 40.
  const float reach = gun ? std::min(engageRange, gun->range * 0.8f) : engageRange;
  // Stays huge when nothing is seen, which rules out a retreat and is tested again when choosing a
  // weapon.
  float nearest = 1e9f;
  Vec3 nearestAt{0, 0, 0};
  for (const pilot::Sighting& s : p.senses.Seen())
    if (s.distance < nearest) {
      nearest = s.distance;
      nearestAt = s.object->GetTransform().Position();
    }
  // Retreat comes before engaging, but aimAt stays set, so the bot can still aim and shoot as it
  // backs off.
  if (healthShare < retreatHealth && nearest < retreatDistance) {
    mode = PilotMode::Retreat;
    Vec3 away = feet - nearestAt;
    away.y = 0;
    // Standing on the same spot gives no direction, so back away from the gaze.
    if (glm::length(away) < 1e-3f) away = -look;
    away = glm::normalize(away);
    Vec3 goal = feet + away * 8.0f, onMesh;
    if (Navigation::HasMesh() && Navigation::SamplePosition(goal, 4, onMesh)) goal = onMesh;
    destination = goal;
    move = p.path.Step(feet, goal, dt);
    run = true;
  } else if (aimAt) {
    mode = PilotMode::Engage;
    const Vec3 at = aimAt->object->GetTransform().Position();
    if (aimAt->distance > reach) {
      destination = at;
      move = p.path.Step(feet, at, dt);
    } else if (aimAt->distance < keepDistance) {
      // Zombies strike at arm's length: give ground while shooting.
      Vec3 away = feet - at;
      away.y = 0;
      if (glm::length(away) > 1e-3f) move = glm::normalize(away);
      p.path.Forget();
    } else {
      p.path.Forget();
    }
  } else {
    // Nothing in sight: a place the level marks to reach, the nearest zombie the minimap shows,
    // the marked zone, or a look round.
    std::optional<Vec3> goal;
    float best = 1e9f;
    if (!p.senses.Beacons().empty()) {
      goal = p.senses.Beacons().front();
      // No distance is below -1, so a beacon outranks every zombie on the map.
      best = -1;
    }
    for (const Vec3& m : p.senses.OnMap()) {
      const float d = glm::length(m - feet);
      if (d < best) {
        best = d;
        goal = m;
      }
    }
    if (auto zone = p.senses.Zone()) {
      const float d = glm::length(Vec2{zone->x - feet.x, zone->z - feet.z});
      // Measured on the ground plane: a zone radius of 10 counts as reached within 5, a radius of
      // 4 within 3. Once set here, reachedZone keeps the zone from being a goal again.
      if (d < std::max(3.0f, p.senses.ZoneRadius() * 0.5f)) reachedZone = true;
      goalMarker = p.senses.ZoneObject();
      if (!goal && !reachedZone) goal = *zone;
    }
    if (!goal) {
      p.wanderClock -= dt;
      if (!p.wandering || p.wanderClock <= 0 || glm::length(p.wanderGoal - feet) < 1.5f) {
        // Somewhere the mesh reaches; off it the walk would end at the level's edge.
        Vec3 pick = feet;
        // If all six guesses miss the mesh, the goal is the bot's own position, which is under 1.5
        // away and so brings a new pick next frame.
        for (int tries = 0; tries < 6; ++tries) {
          Vec3 guess = feet + Vec3{Random::Range(-18.0f, 18.0f), 0, Random::Range(-18.0f, 18.0f)}, onMesh;
          if (!Navigation::HasMesh()) {
            pick = guess;
            break;
          }
          if (Navigation::SamplePosition(guess, 3, onMesh)) {
            pick = onMesh;
            break;
          }
        }
        p.wanderGoal = pick;
        p.wandering = true;
        p.wanderClock = 6;
      }
      goal = p.wanderGoal;
      mode = PilotMode::Search;
    } else {
      mode = PilotMode::Travel;
    }
    destination = *goal;
    move = p.path.Step(feet, *goal, dt);
    run = p.hurtClock <= 0;
  }
  if (p.path.Stuck()) {
    BotInput::PressButton("Jump");
    ++jumps;
  }

  // ---- Where to look ----
  const Vec2 current = pilot::Angles(look);
  Vec2 wanted = current;
  // Turning starts at half the reaction time and firing at the whole: with 0.4 s, at 0.2 and 0.4.
  // Until then wanted stays at the current angles.
  if (aimAt && seenFor >= reactionTime * 0.5f) {
    wanted = pilot::Angles(aimAt->aimPoint - eye);
  } else if (p.hurtClock > 0) {
    // Relative to the present heading, so the goal moves ahead each frame and the turn keeps going
    // one way.
    wanted = {current.x + 150.0f * p.scanSign, 0};
  } else if (glm::length(move) > 0.1f) {
    // Walking: look where the path goes, level, sweeping a little in open search.
    wanted = {pilot::Angles(move).x, 0};
    if (mode == PilotMode::Search) wanted.x += 35.0f * std::sin(static_cast<float>(Time::Now()) * 1.3f);
  } else if (!aimAt) {
    wanted = {current.x + 60.0f * p.scanSign, 0};
  }
  const Vec2 turn = p.aim.Turn(current, wanted, dt, turnRate, turnGain);
  const float sens = motor->lookSensitivity * FirstPersonMotor::sensitivityScale * motor->lookScale;
  const float ySign = (motor->invertY != FirstPersonMotor::invertLook) ? -1.0f : 1.0f;
  // Divides the look settings out of the turn: 3 at a sensitivity of 2 is fed as 1.5. At zero
  // nothing is sent, as the division would fail.
  if (sens > 0) {
    BotInput::Axis("Mouse X", turn.x / sens);
    BotInput::Axis("Mouse Y", -turn.y / (sens * ySign));
  }

  // ---- Walking, in the player's own frame ----
  const float yaw = motor->yaw * math::kDegToRad;
  // Yaw 0 faces +z with +x to the right; the dot products split the world move into strafe and
  // forward parts.
  const Vec3 forward{std::sin(yaw), 0, std::cos(yaw)}, right{std::cos(yaw), 0, -std::sin(yaw)};
  BotInput::Axis("Horizontal", glm::dot(move, right));
  BotInput::Axis("Vertical", glm::dot(move, forward));
  p.axesFed = true;
  // Sent only on a change, so runHeld matches what was last pressed.
  if (run != p.runHeld) {
    BotInput::Button("Run", run);
    p.runHeld = run;
  }

  // ---- Shooting ----
  bool onTarget = false;
  if (aimAt && gun && seenFor >= reactionTime && aimAt->distance <= gun->range) {
    const Vec3 to = aimAt->aimPoint - eye;
    const float off = std::acos(std::clamp(glm::dot(glm::normalize(to), look), -1.0f, 1.0f)) * math::kRadToDeg;
    const float size = std::atan2(aimAt->radius, std::max(aimAt->distance, 0.1f)) * math::kRadToDeg;
    // Compares the aim error with the angle the target fills: a radius of 0.5 at 10 units is about
    // 2.9 degrees. At 100 it is only 0.29, so the 0.6 floor takes over.
    onTarget = off <= std::max(size * aimTolerance, 0.6f);
  }
  bool hold = false;
  if (gun && fire) {
    // Asked off target as well, so the trigger gets dt on every frame with a gun and fire on.
    switch (p.trigger.Decide(onTarget, *gun, dt, burstShots, burstPause)) {
      case pilot::Trigger::Pull::Hold:
        hold = true;
        break;
      case pilot::Trigger::Pull::Press:
        BotInput::PressButton("Fire1");
        ++triggerPulls;
        break;
      case pilot::Trigger::Pull::None:
        break;
    }
  }
  if (hold && !p.fireHeld) ++triggerPulls;
  // Also lets go when the gun is gone or fire is switched off, since hold is then false.
  if (hold != p.fireHeld) {
    BotInput::Button("Fire1", hold);
    p.fireHeld = hold;
  }

  // ---- Reloading and weapons ----
  p.reloadClock -= dt;
  p.switchClock += dt;
  // An empty magazine reloads at once; otherwise it waits for 1.5 s without a target and under
  // half a load, 14 or fewer of 30. The half second set below spaces out the presses.
  if (gun && !gun->reloading && gun->reserve > 0 && p.reloadClock <= 0 &&
      (gun->magazine == 0 || (p.unseenFor > 1.5f && gun->magazine < gun->magazineSize / 2))) {
    BotInput::PressButton("Reload");
    ++reloads;
    p.reloadClock = 0.5f;
  }
  if (switchWeapons && weapons && p.switchClock > 2.0f && !hold && (!gun || !gun->reloading)) {
    const bool empty = gun && gun->magazine + gun->reserve <= 0;
    if (empty || !aimAt || gun == nullptr) {
      // Judged by the target's distance, else the nearest zombie seen, else a middling 15.
      const float distance = aimAt ? aimAt->distance : (nearest < 1e8f ? nearest : 15.0f);
      const int slot = p.weapons.Better(*weapons, weapons->currentWeapon, distance);
      const std::string key = slot >= 0 ? KeyFor(GetComponent<PlayerControls>(), slot) : "";
      // A slot without a number key is left alone, and switchClock runs on, so the choice is tried
      // again next frame.
      if (!key.empty()) {
        BotInput::PressKey(key);
        ++switches;
        p.switchClock = 0;
      }
    }
  }
  // Now and then the scan changes sides, about every 8 s at 60 frames a second, but not while
  // turning after a hit.
  if (p.hurtClock <= 0 && !aimAt && Random::Value() < 0.002f) p.scanSign = -p.scanSign;
}

}  // namespace rw
