#pragma once
// The physics world of one engine world, on Bullet. It steps at frame step 4 in fixed steps
// of scaled time (none while the time scale is 0), gathers trigger and contact changes into a
// buffer during the step and delivers them after it. The world owns it:
// world.Install<PhysicsSystem>().
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/PointerPicker.h"
#include "platform/Physics.h"

namespace rw {

// A line for the front end's debug view.
struct DebugLine {
  Vec3 from{0, 0, 0};
  Vec3 to{0, 0, 0};
  Color color;
};

class PhysicsSystem final : public EngineSystem {
 public:
  static constexpr int kOrder = system_order::Physics;
  ~PhysicsSystem() override;
  PhysicsSystem(const PhysicsSystem&) = delete;
  PhysicsSystem& operator=(const PhysicsSystem&) = delete;

  // The physics world of the current engine world, or nullptr.
  static PhysicsSystem* Current();

  // The world's fixed sub-step (default 1/60); at most maxSubSteps per frame, the rest dropped.
  void SetFixedStep(double seconds, int maxSubSteps = 8);
  double FixedStep() const;
  long long StepCount() const;

  // EngineSystem
  void FixedStep(double fixedDelta) override;
  void PhysicsStep(double scaledDelta) override;
  void OnComponentRemoved(Component& c) override;
  // Each scene starts from a new physics world, so that it plays the same however often it is
  // loaded; colliders kept across the load are built again in it.
  void OnSceneCleared() override;

  // Runs the dispatch of real events (used by the drive language too): the trigger hooks on
  // both objects' behaviours, zone side first. Throws EngineError when a collider is missing
  // (never when a hook fails: hooks are guarded).
  void DispatchTriggerEntry(Collider& zone, Collider& other);
  void DispatchTriggerExit(Collider& zone, Collider& other);
  // A collision of b with a: a's behaviours hear of b, then b's of a.
  void DispatchCollision(Collider& a, Collider& b);

  // Debug view: the wire frames of every collider in the world (triggers in another colour).
  void CollectDebugLines(std::vector<DebugLine>& out);

  // Registration, called by the components' hooks.
  void Register(Collider& c);
  void Unregister(Collider& c);
  void RegisterBody(Rigidbody& rb);
  void UnregisterBody(Rigidbody& rb);
  void RegisterJoint(Joint& j);
  void UnregisterJoint(Joint& j);
  bool JointConnected(const Joint& j) const;

  // Queries (the platform's Physics functions come here).
  struct Query {
    LayerMask mask = kDefaultRaycastLayers;
    QueryTriggers triggers = QueryTriggers::Ignore;
  };
  bool RaycastFirst(Vec3 origin, Vec3 direction, float maxDistance, Query q, RaycastHit& hit);
  std::vector<RaycastHit> RaycastEvery(Vec3 origin, Vec3 direction, float maxDistance, Query q);
  bool RaycastOne(const Collider& c, Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit);
  std::vector<Collider*> Overlap(bool sphere, Vec3 center, Vec3 halfExtents, Quat rotation, Query q);
  void SyncTransforms();
  Vec3 Gravity() const;
  void SetGravity(Vec3 g);
  // Project-wide, shared by every physics world; pairs already touching part at the next step.
  static void IgnoreLayerCollision(int a, int b, bool ignore);
  static bool LayersIgnored(int a, int b);
  // Project-wide default for worlds created from now on.
  static void SetDefaultGravity(Vec3 g);
  static Vec3 DefaultGravity();

  // What the components call.
  int MoveController(CharacterController& cc, Vec3 motion);
  bool BodyIsSleeping(const Rigidbody& rb) const;
  void SetBodySleeping(Rigidbody& rb, bool sleeping);

  // Every registered collider, in registration order.
  std::vector<Collider*> Colliders() const;

  struct Impl;

 private:
  friend class World;
  explicit PhysicsSystem(World& world);
  std::unique_ptr<Impl> impl_;
  PointerPicker::Service picker_;
};

}  // namespace rw
