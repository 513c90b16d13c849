#pragma once
// The physics system's insides, shared by its source files only.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/ColliderShape.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/StepWorld.h"

namespace rw {

// Broadphase groups: colliders without a body never pair with each other (nothing moves them
// into contact), which keeps a level's static geometry out of the pair cache.
inline constexpr int kStaticGroup = 1 << 6;
inline constexpr int kBodyGroup = 1 << 7;
// Below this separation a solid pair counts as touching; triggers need a real overlap.
inline constexpr float kTouchDistance = 0.02f;
// What a Bullet object's user index says its user pointer is.
inline constexpr int kEntryRecord = 1;
inline constexpr int kBodyRecord = 2;
// The gap a character controller keeps from what it slides along.
inline constexpr float kControllerGap = 0.005f;

struct PhysicsSystem::Impl {
  struct Body;

  // A moving thing's pose after the last two sub-steps, to draw it between them.
  struct Track {
    Vec3 prevPos{0, 0, 0}, currPos{0, 0, 0};
    Quat prevRot{1, 0, 0, 0}, currRot{1, 0, 0, 0};
    bool valid = false;
  };

  // What decides whether a collider's shape must be rebuilt.
  struct Key {
    // What a sync reads first, for it reads nothing else of the key.
    Collider::Shape kind = Collider::Shape::Box;
    Vec3 scale{1, 1, 1};
    std::array<float, 8> p{};
    bool trigger = false;
    int mesh = 0;
    std::size_t n1 = 0, n2 = 0;
    bool operator==(const Key&) const = default;
  };

  // What a pose sync reads comes first, in the first three lines.
  struct alignas(64) Entry {
    const Transform* transform = nullptr;  // the collider's, kept to spare the lookup each sync
    std::uint64_t stamp = 0;  // the transform's change stamp that pose was taken at
    std::unique_ptr<btCollisionObject> object;  // standalone colliders
    bool built = false;
    bool reshaped = false;    // a shape field was set since the last look
    ColliderShape shape;
    btTransform pose = btTransform::getIdentity();
    Key key;
    // The transforms above this one as last seen, for the sync to fetch ahead of its walk: a
    // hint only, never followed.
    static constexpr int kAhead = 4;
    std::array<const void*, kAhead> ahead{};
    std::uint64_t aheadEpoch = 0;
    Impl* impl = nullptr;
    Collider* collider = nullptr;
    std::uint64_t seq = 0;
    bool trigger = false;
    bool controller = false;
    Body* body = nullptr;                       // colliders that are part of a body's shape
    int child = -1;
    GameObject* owner = nullptr;  // the object of the body or controller it moves with
    // Controllers: where their last move left them, and whether a step since found them
    // overlapping something solid.
    bool moved = false;
    Vec3 movedTo{0, 0, 0};
    bool pushed = false;
    Track track;
  };

  struct Body {
    Rigidbody* rb = nullptr;
    bool built = false;
    bool needsRebuild = true;
    bool kinematic = false;
    std::unique_ptr<btEmptyShape> empty;
    std::unique_ptr<btCompoundShape> compound;
      std::unique_ptr<btRigidBody> body;
    std::vector<Entry*> children;
    bool written = false;
    Vec3 writtenPos{0, 0, 0};
    Quat writtenRot{1, 0, 0, 0};
    bool placed = false;  // put somewhere by a behaviour since the last sub-step
    Track track;
    // Properties as last applied.
    float mass = -1, drag = -1, angularDrag = -1;
    bool useGravity = true, freezeRotation = false;
  };

  // A joint and its constraint while both its bodies are built.
  struct JointRec {
    Joint* joint = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    Body* a = nullptr;
    Body* b = nullptr;  // none: joined to the world
  };

  struct Contact {
    Vec3 point;
    Vec3 normal;  // from the second collider of the pair toward the first
    float separation;
  };
  struct Touch {
    bool trigger = false;
    std::vector<Contact> contacts;
  };
  using PairKey = std::pair<std::uint64_t, std::uint64_t>;

  struct Event {
    enum class Kind { TriggerEnter, TriggerExit, Collision } kind;
    std::uint64_t a = 0, b = 0;  // trigger: a is the zone; collision: contacts point toward a
    std::vector<Contact> contacts;
  };

  Impl(World& w, PhysicsSystem& s);
  ~Impl();

  World& world;
  PhysicsSystem& self;

  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;  // a LayerDispatcher
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<StepWorld> dynamics;
  std::unique_ptr<btOverlapFilterCallback> filter;

  std::vector<std::unique_ptr<Entry>> entries;  // registration order
  std::vector<std::unique_ptr<Body>> bodies;
  std::unordered_map<std::uint64_t, Entry*> bySeq;
  std::vector<Entry*> controllers;  // the character controllers among the entries
  // Colliders with a shape field set since the shapes were last looked at, and those whose
  // fields are lists that change in place (meshes, terrains), compared instead.
  std::vector<Entry*> reshaped;
  std::vector<Entry*> compared;
  std::vector<std::unique_ptr<JointRec>> joints;
  // Bodies in the order their poses are written back: a body above another in the hierarchy
  // first, so writing it does not carry the one below away from its own pose.
  std::vector<Body*> writeOrder;
  std::uint64_t nextSeq = 1;
  bool dirty = false;

  std::map<PairKey, bool> pairs;  // touching pairs as of the last step (value: trigger)
  std::vector<Event> events;

  // The count of pose changes right after the last write-back: while it holds, the only
  // colliders out of step are the standalone ones that ride on a body (riders).
  std::uint64_t changesAfterWrite = 0;
  std::vector<Entry*> riders;
  bool ridersDirty = true;
  std::uint64_t ridersEpoch = 0;
  const std::vector<Entry*>& Riders();

  long long stepCount = 0;
  long long shapesCheckedFrame = -1;
  Vec3 gravity{0, -9.81f, 0};

  // Bullet's objects, made anew for each scene.
  void MakeWorld();
  void Renew();

  // Structure
  void SyncIfDirty() {
    if (dirty) Restructure();
  }
  void Restructure();
  void SyncAll(bool everyShape);
  void BuildEntry(Entry& e);
  void UnbuildEntry(Entry& e);
  void BuildBody(Body& b);
  void RebuildCompound(Body& b);
  void UnbuildBody(Body& b);
  void BuildJoint(JointRec& j);
  void UnbuildJoint(JointRec& j);
  void UnbuildJointsOf(const Body& b);
  void OrderWrites();
  void SyncEntry(Entry& e);
  void Reshape();
  void Rebuild(Entry& e);
  void Forget(Entry& e);
  void SyncBody(Body& b);
  void ApplyBodyProperties(Body& b);
  void WriteBackBodies();
  void TrackMovers();
  void SetRenderOffsets();
  Body* FindBody(const Collider& c) const;
  void UnbuildSubtree(const GameObject& root);
  void UpdateOwners();
  Key MakeKey(const Collider& c, Vec3 scale) const;
  bool ShapeFieldsChanged(const Entry& e) const;
  int GroupOf(const Entry& e) const;

  // Contacts and events
  void Gather();
  void Deliver();
  Entry* EntryOf(const btCollisionObject* o, int childIndex) const;
  btTransform WorldPoseOf(const Entry& e) const;
  Vec3 VelocityOf(const Collider& c) const;
  void DispatchTrigger(Collider& zone, Collider& other, bool enter);
  void DispatchCollision(Collider& a, Collider& b, const std::vector<Contact>& contacts);
  template <class Fn>
  void DeliverTo(Collider& c, const char* op, Fn fn);

  // Queries
  bool Accepts(const Entry& e, const Query& q) const;
  bool RayEndpoints(Vec3 origin, Vec3 direction, float maxDistance, btVector3& from, btVector3& to, float& length,
                    Vec3& unit) const;
  RaycastHit MakeHit(const Entry& e, Vec3 origin, Vec3 unit, float distance, const btVector3& normal) const;
  int Move(CharacterController& cc, Vec3 motion);
};

}  // namespace rw
