#pragma once
// Navigation: a mesh baked from the scene's static colliders at the physics step of the
// scene's first frame (after the first-frame hooks placed the level), path queries on it, and
// crowd agents that walk it around walls and each other. Static colliders are the enabled,
// solid ones that no rigid body, character controller or agent moves.
#include <limits>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/Physics.h"

namespace rw {

// Bake settings; the scene's first surface gives them (the defaults stand without one).
class NavMeshSurface : public Component {
 public:
  float agentRadius = 0.5f;
  float agentHeight = 2;
  float agentMaxClimb = 0.4f;
  float agentMaxSlope = 45;  // degrees
  float cellSize = 0.25f;
  float cellHeight = 0.1f;
  int tileSize = 64;  // cells along a tile's side
  int layerMask = -1; // colliders on these layers count (all by default)
};

// A crowd member. Its position drives its object's transform (feet at the mesh plus
// baseOffset); a behaviour that moves the transform itself places the agent there.
class NavMeshAgent : public Behaviour {
 public:
  float speed = 3.5f;
  float acceleration = 8;
  float angularSpeed = 120;  // degrees per second
  float radius = 0.5f;
  float height = 2;
  float stoppingDistance = 0;
  float baseOffset = 0;
  bool updatePosition = true;
  bool updateRotation = true;

  // Heads for the point of the mesh nearest target. False when no mesh point lies near it;
  // before the first bake the request waits (true) and is checked then.
  bool SetDestination(Vec3 target);
  Vec3 Destination() const { return destination_; }
  // Stops moving but keeps the destination; Resume goes on.
  void Stop();
  void Resume();
  bool IsStopped() const { return stopped_; }
  // Forgets the destination.
  void ResetPath();
  bool HasPath() const;
  bool PathPending() const;
  // Along the path; infinity while a path is being found; 0 without a destination.
  float RemainingDistance() const;
  Vec3 Velocity() const;
  bool IsOnNavMesh() const;
  // Puts the agent on the mesh point nearest position at once; false when there is none.
  bool Warp(Vec3 position);
  // Slides the agent toward position along the mesh, as the crowd moves it: walls and drops
  // stop it where they stand. False (and no move) when the agent is not on the mesh.
  bool Nudge(Vec3 position);
  // The path's next corners from the agent's position (at most a few).
  std::vector<Vec3> Corners() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavigationSystem;
  Vec3 destination_{0, 0, 0};
  bool hasDestination_ = false;
  bool stopped_ = false;
  void* state_ = nullptr;  // the navigation system's record while registered
};

class Navigation {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  // Whether the current scene has a baked mesh.
  static bool HasMesh();
  // The straight-line corners of the shortest path over the mesh, from and to the mesh points
  // nearest the ends; false (corners empty) when either end is off the mesh or no path joins them.
  static bool CalculatePath(Vec3 from, Vec3 to, std::vector<Vec3>& corners);
  // The mesh point nearest position within maxDistance.
  static bool SamplePosition(Vec3 position, float maxDistance, Vec3& onMesh);
  // Bakes again at the next physics step (after the level's geometry changed).
  static void Rebake();
};

}  // namespace rw
