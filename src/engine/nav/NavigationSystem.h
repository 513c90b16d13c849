#pragma once
// Navigation for one engine world: bakes the mesh from the static colliders at the first
// physics step after a scene load (when the scene has a surface or agents), then moves the
// crowd's agents with scaled time at frame step 4 and writes their positions to their objects.
// The world owns it: world.Install<NavigationSystem>().
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/nav/NavMeshBuilder.h"
#include "platform/Navigation.h"

class dtCrowd;

namespace rw {

class NavigationSystem final : public EngineSystem {
 public:
  static constexpr int kOrder = system_order::Navigation;
  ~NavigationSystem() override;
  NavigationSystem(const NavigationSystem&) = delete;
  NavigationSystem& operator=(const NavigationSystem&) = delete;

  // The navigation of the current engine world, or nullptr.
  static NavigationSystem* Current();

  void OnSceneLoaded() override;
  void PhysicsStep(double scaledDelta) override;
  void OnComponentRemoved(Component& c) override;

  // Bakes now from the world's static colliders with the first surface's settings; false when
  // nothing walkable was found (a diagnostic says why when agents are waiting for it).
  bool Bake();
  // Bakes at the next step.
  void RequestBake();
  bool HasMesh() const;
  NavBakeSettings Settings() const;
  int TileCount() const;
  int PolygonCount() const;
  // The geometry a bake would use now.
  NavGeometry CollectGeometry() const;

  bool FindPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) const;
  bool Sample(Vec3 position, float maxDistance, Vec3& onMesh) const;
  // Debug view: the mesh's triangles, three corners each.
  void CollectDebugTriangles(std::vector<Vec3>& out) const;

  // What the agents call.
  void AddAgent(NavMeshAgent& a);
  void RemoveAgent(NavMeshAgent& a);
  bool AgentSetDestination(NavMeshAgent& a);
  void AgentStop(NavMeshAgent& a, bool stop);
  void AgentReset(NavMeshAgent& a);
  bool AgentHasPath(const NavMeshAgent& a) const;
  bool AgentPathPending(const NavMeshAgent& a) const;
  float AgentRemainingDistance(const NavMeshAgent& a) const;
  Vec3 AgentVelocity(const NavMeshAgent& a) const;
  bool AgentOnMesh(const NavMeshAgent& a) const;
  bool AgentWarp(NavMeshAgent& a, Vec3 position);
  bool AgentNudge(NavMeshAgent& a, Vec3 position);
  std::vector<Vec3> AgentCorners(const NavMeshAgent& a) const;

  struct Impl;

 private:
  friend class World;
  explicit NavigationSystem(World& world);
  std::unique_ptr<Impl> impl_;
};

// The avoidance and filter settings every crowd of the game uses (the benches' bare crowd too).
void ConfigureCrowd(dtCrowd& crowd);

}  // namespace rw
