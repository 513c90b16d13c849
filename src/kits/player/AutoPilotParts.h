#pragma once
// The player bot's parts, one behaviour each: what it sees, whom it fights, where it walks, how
// it turns, when it pulls the trigger and which gun it holds. Each part only decides; the bot
// feeds what they decide to the player's controls.
#include <optional>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Math.h"

namespace rw {
class Gun;
class PlayerWeapons;
}  // namespace rw

namespace rw::pilot {

// Yaw (0 along +z, clockwise from above) and pitch (positive looks down) of a direction, degrees.
Vec2 Angles(Vec3 direction);
// An angle difference folded into -180 .. 180.
float Wrap(float degrees);

struct Sighting {
  GameObject* object = nullptr;
  Vec3 aimPoint{0, 0, 0};  // the middle of its body
  float distance = 0;
  float radius = 0.3f;     // half its width, for how precisely it must be aimed at
};

// What the player could know: zombies along a clear line of sight from the eye, those the
// minimap shows, and the zone the level marks on it.
class Senses {
 public:
  // viewCone: degrees across; nearer than nearSense a zombie is noticed wherever it stands.
  void Look(GameObject& player, Vec3 eye, Vec3 viewForward, float range, float viewCone, float nearSense);
  const std::vector<Sighting>& Seen() const { return seen_; }
  // Whether a known object is still in plain sight (it may be outside the view cone).
  std::optional<Sighting> Track(GameObject& player, Vec3 eye, GameObject& object, float range) const;
  const std::vector<Vec3>& OnMap() const { return onMap_; }
  // Places the level marks for the player to reach (an exit), nearest first.
  const std::vector<Vec3>& Beacons() const { return beacons_; }
  std::optional<Vec3> Zone() const { return zone_; }
  float ZoneRadius() const { return zoneRadius_; }
  GameObject* ZoneObject() const { return zoneObject_; }
  // The living zombies and stand-in targets of the scene, seen or not (for the count alone).
  static std::vector<GameObject*> Enemies();

 private:
  std::vector<Sighting> seen_;
  std::vector<Vec3> onMap_;
  std::vector<Vec3> beacons_;
  std::optional<Vec3> zone_;
  float zoneRadius_ = 0;
  GameObject* zoneObject_ = nullptr;
};

// The nearest zombie in sight, keeping the current one unless another is much nearer.
class TargetChoice {
 public:
  const Sighting* Choose(const std::vector<Sighting>& seen, const GameObject* current) const;
  float switchRatio = 0.6f;
};

// Walks to a goal along the navigation mesh's corners, with a straight line where there is no
// mesh, and notices when the player stops moving although it walks.
class PathFollower {
 public:
  // The world direction to walk in this frame (length 0 at the goal).
  Vec3 Step(Vec3 from, Vec3 goal, float dt);
  // Set for a frame after walking got nowhere for a while: jump and step aside.
  bool Stuck() const { return stuck_; }
  Vec3 Sidestep() const { return sidestep_; }
  float SidestepLeft() const { return sidestepLeft_; }
  void Forget() { corners_.clear(); }

 private:
  std::vector<Vec3> corners_;
  Vec3 plannedGoal_{1e9f, 0, 0};
  float sinceReplan_ = 1e9f;
  Vec3 lastCheck_{1e9f, 0, 0};
  float checkClock_ = 0;
  bool stuck_ = false;
  Vec3 sidestep_{0, 0, 0};
  float sidestepLeft_ = 0;
  int sideSign_ = 1;
};

// Turns toward an aim at a person's rate: a share of the error each frame, capped, minus what
// was asked last frame and has not turned the view yet (the controls reach it a frame later).
class AimControl {
 public:
  // Degrees to turn this frame: x yaw right, y pitch down.
  Vec2 Turn(Vec2 current, Vec2 wanted, float dt, float rate, float gain);
  void Reset() { pending_ = {0, 0}; }

 private:
  Vec2 pending_{0, 0};
};

// When to hold "Fire1": bursts with an automatic (letting go so the spread settles), one press a
// shot with the others, never on an empty magazine or while reloading.
class Trigger {
 public:
  enum class Pull { None, Hold, Press };
  Pull Decide(bool onTarget, const Gun& gun, float dt, int burstShots, float burstPause);

 private:
  bool holding_ = false;
  int burstStart_ = 0;
  float pauseLeft_ = 0;
  int pressedShots_ = -1;
};

// The owned gun that does most harm at a distance, by its data (damage, pellets, rate, range).
class WeaponChoice {
 public:
  static float Worth(const Gun& gun, float distance);
  // The slot to hold, or -1 when the current one is as good.
  int Better(const PlayerWeapons& weapons, int currentSlot, float distance) const;
};

}  // namespace rw::pilot
