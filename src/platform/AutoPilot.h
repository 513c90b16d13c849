#pragma once
// The player bot of the first-person kit: it plays the player it sits on through the same named
// axes and buttons a person feeds ("Horizontal", "Vertical", "Mouse X", "Mouse Y", "Fire1",
// "Run", "Jump", "Reload", the weapon keys). It sees zombies only along a clear line of sight
// within its view, knows where others are only as the minimap shows them, and finds its way
// over the navigation mesh.
#include <memory>
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/GameObject.h"
#include "platform/Math.h"

namespace rw {

enum class PilotMode { Idle, Travel, Engage, Retreat, Search };

class AutoPilot : public Behaviour {
 public:
  // How a person plays: reaction and turning.
  float reactionTime = 0.3f;    // seconds from first sight to the first shot
  float turnRate = 260;         // degrees per second at most
  float turnGain = 10;          // per second: share of the aim error turned away
  float sightRange = 70;        // metres
  float viewCone = 110;         // degrees across that the bot notices things in
  float aimTolerance = 1.2f;    // times the target's angular radius that still counts as on it
  // Fighting.
  float engageRange = 16;       // closes in beyond this (or the gun's reach, if shorter)
  float keepDistance = 4;       // gives ground to a zombie nearer than this
  float retreatHealth = 0.35f;  // of the maximum hit points
  float retreatDistance = 5;    // a zombie this near a weak player sends them back
  int burstShots = 5;           // an automatic's burst before letting go
  float burstPause = 0.18f;     // seconds between bursts
  bool fire = true;             // false: the bot never pulls the trigger
  bool switchWeapons = true;

  // What it does, readable by the drive language.
  PilotMode mode = PilotMode::Idle;
  Ref<GameObject> target;
  Ref<GameObject> goalMarker;   // the danger zone it heads for, when the level marks one
  bool reachedZone = false;
  int triggerPulls = 0;
  int reloads = 0;
  int switches = 0;
  int jumps = 0;
  float seenFor = 0;            // seconds the target has been in sight
  Vec3 destination{0, 0, 0};

  void OnStart() override;
  void OnFrame() override;
  void OnDisable() override;

  // Lets go of every control it holds (the player's own input takes over).
  void Release();

 private:
  struct Parts;
  std::shared_ptr<Parts> parts_;
};

}  // namespace rw
