#pragma once
// Physics: colliders, rigid bodies, the character controller, ray casts and overlaps.
// Colliders follow their objects' transforms; they are synchronised at each physics step (and
// by Physics::SyncTransforms), so a collider moved by a behaviour is seen by queries from the
// next step on. Trigger and collision events reach behaviours after the physics step.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace rw {

class Rigidbody;
enum class MeshPrimitive;  // platform/Render.h

// Layers belong to objects (GameObject::Layer, 0 to 31); masks hold one bit per layer.
using LayerMask = std::uint32_t;
namespace layers {
inline constexpr int kDefault = 0;
inline constexpr int kIgnoreRaycast = 2;
}  // namespace layers
constexpr LayerMask LayerBit(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }
inline constexpr LayerMask kAllLayers = 0xffffffffu;
// The engine's default ray-cast layers: every layer but "ignore ray cast".
inline constexpr LayerMask kDefaultRaycastLayers = kAllLayers & ~LayerBit(layers::kIgnoreRaycast);

// Whether a query sees trigger colliders.
enum class QueryTriggers { Ignore, Collide };

// An axis-aligned box in world space.
struct Bounds {
  Vec3 center{0, 0, 0};
  Vec3 extents{0, 0, 0};  // half the size
  Vec3 Min() const { return center - extents; }
  Vec3 Max() const { return center + extents; }
  Vec3 Size() const { return extents * 2.0f; }
  bool Contains(Vec3 p) const;
  bool Intersects(const Bounds& o) const;
  void Encapsulate(Vec3 p);
  void Encapsulate(const Bounds& b);
  static Bounds FromMinMax(Vec3 lo, Vec3 hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
};

struct Ray {
  Vec3 origin{0, 0, 0};
  Vec3 direction{0, 0, 1};
  Vec3 At(float distance) const { return origin + direction * distance; }
};

// A ray-hit record: where the ray met which collider. A record with no collider is a miss.
struct RaycastHit {
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 0, 0};
  float distance = 0;
  Ref<Collider> collider;
  // The hit collider's object, or nullptr for a miss or a destroyed collider.
  GameObject* Object() const;
  Transform* GetTransform() const;
  Rigidbody* AttachedRigidbody() const;
};

struct ContactPoint {
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 0, 0};  // points from the other collider toward this one
  float separation = 0;  // negative while they overlap
};

// What a behaviour learns of a collision: the other collider, its object and body.
struct Collision {
  Ref<Collider> collider;     // the other collider
  Ref<Collider> ownCollider;  // the collider of the receiving object that was touched
  Ref<GameObject> gameObject;
  Ref<Rigidbody> rigidbody;   // the other's body; missing for static colliders
  Vec3 relativeVelocity{0, 0, 0};
  std::vector<ContactPoint> contacts;
  // Throw MissingReferenceError when the other object is gone.
  GameObject& Object() const { return *gameObject; }
  Transform& GetTransform() const { return gameObject->GetTransform(); }
};

class Collider;

// A field that decides a collider's shape. It reads as its value; a write tells the collider,
// so that the physics world looks again only at colliders whose fields were set, rather than
// comparing every collider's fields each frame.
template <class T>
class ShapeField {
 public:
  ShapeField(Collider* owner, T value) : owner_(owner), value_(value) {}
  ShapeField(const ShapeField&) = delete;
  ShapeField& operator=(const ShapeField&) = delete;
  ShapeField& operator=(const T& value);
  operator const T&() const { return value_; }
  const T& get() const { return value_; }
  const T* operator->() const { return &value_; }

 private:
  Collider* owner_;
  T value_;
};

// The common base of every collider. The enabled flag and the object's activity decide whether
// it is in the physics world; disabling, deactivating or destroying it ends its trigger
// contacts (with exit events to the other side).
class Collider : public Behaviour {
 public:
  enum class Shape { Box, Sphere, Capsule, Mesh, Terrain, Controller };

  ShapeField<bool> isTrigger{this, false};

  virtual Shape ShapeKind() const = 0;
  // World bounds from the object's current transform (not the last physics step).
  Bounds GetBounds() const;
  int Layer() const { return Owner().Layer(); }
  // The rigid body that moves this collider: on its object or the nearest ancestor's.
  Rigidbody* AttachedRigidbody() const;
  // A ray against this collider alone (as last synchronised); false when it is not in the world.
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;
  // Whether it is in a physics world now (enabled, on an active object, a world installed).
  bool InWorld() const { return entry_ != nullptr; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Bounds in the object's own space, before its transform.
  virtual Bounds LocalBounds() const = 0;

 private:
  friend class PhysicsSystem;
  template <class T>
  friend class ShapeField;
  void ShapeFieldSet();
  void* entry_ = nullptr;  // the physics world's record while registered
};

template <class T>
ShapeField<T>& ShapeField<T>::operator=(const T& value) {
  value_ = value;
  owner_->ShapeFieldSet();
  return *this;
}

class BoxCollider : public Collider {
 public:
  ShapeField<Vec3> center{this, {0, 0, 0}};
  ShapeField<Vec3> size{this, {1, 1, 1}};
  Shape ShapeKind() const override { return Shape::Box; }
  Bounds LocalBounds() const override { return {center, size.get() * 0.5f}; }
};

class SphereCollider : public Collider {
 public:
  ShapeField<Vec3> center{this, {0, 0, 0}};
  ShapeField<float> radius{this, 0.5f};
  Shape ShapeKind() const override { return Shape::Sphere; }
  Bounds LocalBounds() const override { return {center, Vec3(radius.get())}; }
};

class CapsuleCollider : public Collider {
 public:
  ShapeField<Vec3> center{this, {0, 0, 0}};
  ShapeField<float> radius{this, 0.5f};
  ShapeField<float> height{this, 2};  // end to end, caps included
  ShapeField<int> direction{this, 1};  // axis: 0 x, 1 y, 2 z
  Shape ShapeKind() const override { return Shape::Capsule; }
  Bounds LocalBounds() const override;
};

// A triangle mesh: the given triangles, else the primitive named by mesh, else (mesh None)
// the primitive of the object's renderer. Concave meshes stay static; under a rigid body a
// mesh acts as its convex hull.
class MeshCollider : public Collider {
 public:
  MeshPrimitive mesh{};  // None
  bool convex = false;
  List<Vec3> vertices;  // used when triangles is not empty
  List<int> triangles;  // three vertex indices per triangle
  Shape ShapeKind() const override { return Shape::Mesh; }
  Bounds LocalBounds() const override;
  // The triangles in the object's own space; none, with a diagnostic, when there is no mesh.
  void GetTriangles(std::vector<Vec3>& verts, std::vector<int>& tris) const;
};

// A heightfield whose corner is the object's position (rotation and scale do not apply):
// resolution × resolution samples of 0 to 1 spread over size.x by size.z and scaled by size.y,
// row by row along x. Holes are cell indices (z × (resolution − 1) + x) with no ground.
class Terrain : public Collider {
 public:
  Vec3 size{100, 20, 100};
  int resolution = 2;
  List<float> heights;
  List<int> holes;
  Shape ShapeKind() const override { return Shape::Terrain; }
  Bounds LocalBounds() const override;
  // World height of the surface under x, z (holes ignored); the edge height outside.
  float HeightAt(float x, float z) const;
  bool IsHole(float x, float z) const;
  // The scene holds an active terrain when this is not null: the first live terrain.
  static Terrain* ActiveTerrain();
  void GetTriangles(std::vector<Vec3>& verts, std::vector<int>& tris) const;  // object space
  void OnEnable() override;
  void OnDisable() override;

 private:
  float Sample(int i, int j) const;
};

// A body for the colliders on its object and its descendants (those without a body of their
// own). Dynamic bodies drive their object's transform; kinematic ones follow it.
class Rigidbody : public Component {
 public:
  enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };
  float mass = 1;
  float drag = 0;
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  bool freezeRotation = false;
  // Read after each step; a write is applied at the next step.
  Vec3 velocity{0, 0, 0};
  Vec3 angularVelocity{0, 0, 0};  // radians per second

  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  // Kinematic bodies move there at the next step; dynamic ones are placed there.
  void MovePosition(Vec3 position);
  void MoveRotation(Quat rotation);
  bool IsSleeping() const;
  void WakeUp();
  void Sleep();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsSystem;
  void* body_ = nullptr;
  Vec3 pendingForce_{0, 0, 0}, pendingImpulse_{0, 0, 0}, pendingTorque_{0, 0, 0}, pendingAngularImpulse_{0, 0, 0};
  Vec3 lastVelocity_{0, 0, 0}, lastAngularVelocity_{0, 0, 0};
};

// Joins the rigid body on its object to connectedBody (or, with none, to a fixed point in the
// world). The joint is made in the physics world once both bodies are in it, with its frame taken
// from the poses at that moment, and goes when either body or the joint leaves; its fields are
// read then, so a change shows when it is made again. Angles in degrees.
class Joint : public Component {
 public:
  enum class Kind {
    Point,     // a ball joint with no limits
    Hinge,     // turns about axis between lowLimit and highLimit
    ConeTwist  // swings within swingLimit of axis and twists about it within twistLimit
  };
  Kind kind = Kind::ConeTwist;
  Ref<Rigidbody> connectedBody;
  Vec3 anchor{0, 0, 0};  // the pivot, in this object's space
  Vec3 axis{0, 1, 0};    // in this object's space
  float lowLimit = -90, highLimit = 0;
  float swingLimit = 45, twistLimit = 30;
  bool enableCollision = false;  // whether the two joined bodies collide with each other

  // Whether the joint is in the physics world now.
  bool Connected() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsSystem;
  void* joint_ = nullptr;  // the physics world's record while registered
};

// Which sides of the controller met colliders during its last move.
enum CollisionFlags : int { kCollidedNone = 0, kCollidedSides = 1, kCollidedAbove = 2, kCollidedBelow = 4 };

// An upright capsule moved by requested displacements: it slides along colliders, climbs steps
// up to stepOffset and slopes up to slopeLimit, and reports what it touched. It passes through
// triggers (which see it enter) and ignores the colliders of its own object and descendants.
class CharacterController : public Collider {
 public:
  ShapeField<Vec3> center{this, {0, 0, 0}};
  ShapeField<float> radius{this, 0.5f};
  ShapeField<float> height{this, 2};
  float stepOffset = 0.3f;
  float slopeLimit = 45;  // degrees
  float skinWidth = 0.01f;
  float minMoveDistance = 0.001f;

  Shape ShapeKind() const override { return Shape::Controller; }
  Bounds LocalBounds() const override;
  // Moves by motion (world units) and returns the sides that collided; its velocity is the
  // move over the step it ran in (the fixed step inside OnFixedStep). A move shorter than
  // minMoveDistance moves nothing and keeps the grounded state and flags. Without a physics
  // world the move is unobstructed; on an inactive object nothing moves.
  int Move(Vec3 motion);
  // Moves at speed (units per second, horizontal) for this step, with gravity; true when grounded.
  bool SimpleMove(Vec3 speed);
  // Touched ground during the last move that moved.
  bool IsGrounded() const { return isGrounded_; }
  int Flags() const { return collisionFlags_; }
  Vec3 Velocity() const { return velocity_; }

 private:
  friend class PhysicsSystem;
  friend struct CharacterControllerFields;
  bool isGrounded_ = false;
  int collisionFlags_ = 0;
  Vec3 velocity_{0, 0, 0};
  float fallSpeed_ = 0;  // SimpleMove's own gravity
};

class Physics {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // The first collider along the ray within maxDistance (infinity: no limit). The direction
  // need not be normalised; a zero direction hits nothing. A ray does not hit a collider it
  // starts inside. Nothing is hit while no physics world is installed.
  static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                      LayerMask mask = kDefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::Ignore);
  static bool Raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                      LayerMask mask = kDefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::Ignore);
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                      LayerMask mask = kDefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::Ignore);
  // From one point to another.
  static bool Linecast(Vec3 from, Vec3 to, RaycastHit& hit, LayerMask mask = kDefaultRaycastLayers,
                       QueryTriggers triggers = QueryTriggers::Ignore);
  // Every collider along the ray, nearest first, one hit each.
  static std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                            LayerMask mask = kDefaultRaycastLayers,
                                            QueryTriggers triggers = QueryTriggers::Ignore);
  // Colliders overlapping the volume, in the order they entered the physics world.
  static std::vector<Collider*> OverlapSphere(Vec3 center, float radius, LayerMask mask = kAllLayers,
                                              QueryTriggers triggers = QueryTriggers::Ignore);
  static std::vector<Collider*> OverlapBox(Vec3 center, Vec3 halfExtents, Quat orientation = Quat(1, 0, 0, 0),
                                           LayerMask mask = kAllLayers, QueryTriggers triggers = QueryTriggers::Ignore);
  // The first collider along a pointer's ray, triggers included, on the default ray-cast
  // layers: what a tap lands on.
  static Collider* Pick(Vec3 origin, Vec3 direction, float maxDistance = kInfinity);
  // The same along the main camera's ray through a touch-space point; nullptr without a main
  // camera. Installed as the pointer's picker while a physics world exists.
  static Collider* PickFromScreen(Vec2 touchPoint);

  // Brings every collider to its object's current transform now.
  static void SyncTransforms();
  static Vec3 Gravity();
  static void SetGravity(Vec3 g);
  // Pairs of layers whose colliders neither collide nor trigger each other.
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);
};

}  // namespace rw
