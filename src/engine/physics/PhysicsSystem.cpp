/*
 * Keeps a Bullet world in line with the engine's colliders, rigidbodies and joints. Registering
 * makes a record and marks the system dirty; Restructure later builds the Bullet objects. A fixed
 * step copies Transforms in, applies pending forces, steps, writes poses back, then compares
 * touching pairs with those of the previous step and calls the behaviours' hooks. Between steps,
 * render offsets blend the last two poses. Bullet objects lead back to records through their user
 * pointer, while events carry sequence numbers, because a hook can remove colliders that later
 * events name.
 */
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

#include "engine/input/PointerPicker.h"
#include "engine/physics/DebugColors.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "platform/Log.h"
#include "platform/Prefetch.h"

namespace rw {

namespace {

// One word per layer: bit y of word x means that x and y ignore each other. IgnoreLayerCollision
// writes both directions, so a lookup needs one word. The table is shared by all physics systems.
std::array<std::uint32_t, 32> gIgnoredLayers{};
Vec3 gDefaultGravity{0, -9.81f, 0};

bool IsBodyOrCollider(const Component& c) {
  return dynamic_cast<const Rigidbody*>(&c) || dynamic_cast<const Collider*>(&c) || dynamic_cast<const Joint*>(&c);
}

// What a Bullet object moves with and which layer it is on, or false for query probes.
bool Describe(const btCollisionObject* o, GameObject*& owner, int& layer) {
  if (o->getUserIndex() == kEntryRecord) {
    auto* e = static_cast<PhysicsSystem::Impl::Entry*>(o->getUserPointer());
    owner = e->owner;
    layer = e->collider->Layer();
    return true;
  }
  if (o->getUserIndex() == kBodyRecord) {
    // A body is judged by the layer of its own object; the layers of the colliders inside it play
    // no part here.
    auto* b = static_cast<PhysicsSystem::Impl::Body*>(o->getUserPointer());
    owner = &b->rb->Owner();
    layer = owner->Layer();
    return true;
  }
  return false;
}

bool MayTouch(const btCollisionObject* o0, const btCollisionObject* o1) {
  GameObject *owner0 = nullptr, *owner1 = nullptr;
  int layer0 = 0, layer1 = 0;
  if (!Describe(o0, owner0, layer0) || !Describe(o1, owner1, layer1)) return true;
  // Parts of one moving thing do not collide. Null owners must not match, since they stand for
  // colliders that belong to no moving thing.
  if (owner0 && owner0 == owner1) return false;
  return !PhysicsSystem::LayersIgnored(layer0, layer1);
}

// Checks the layers on every step too, so that a pair found before its layers were told to
// ignore each other parts at once.
class LayerDispatcher final : public btCollisionDispatcher {
 public:
  using btCollisionDispatcher::btCollisionDispatcher;
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    return btCollisionDispatcher::needsCollision(a, b) && MayTouch(a, b);
  }
};

// Pairs that may collide: group and mask as usual, then neither parts of one moving thing
// nor layers told to ignore each other.
class PairFilter final : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    return MayTouch(static_cast<btCollisionObject*>(p0->m_clientObject), static_cast<btCollisionObject*>(p1->m_clientObject));
  }
};

btTransform PoseOf(Vec3 p, Quat q) { return btTransform(ToBt(q), ToBt(p)); }

// Compares exactly, so even the smallest change of pose is passed on.
bool SamePose(const btTransform& a, const btTransform& b) {
  return a.getOrigin() == b.getOrigin() && a.getRotation() == b.getRotation();
}

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(Quat q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

// Unlike SamePose these allow for rounding; they tell whether a Transform still holds the pose
// recorded after a step.
bool Near(Vec3 a, Vec3 b) { return glm::all(glm::lessThanEqual(glm::abs(a - b), Vec3(1e-5f))); }
// A quaternion and its negative are the same rotation, hence the absolute value.
bool Near(Quat a, Quat b) { return std::fabs(glm::dot(a, b)) >= 1 - 1e-7f; }

// Bullet multiplies velocity by (1 - damping) to the power of the step time, so this turns drag
// into a decay of exp(-drag * t). A drag of 1 gives a damping of 0.632 and leaves about 37 percent
// of the speed after one second. Negative or non-finite drag gives none.
float DampingOf(float drag) { return drag > 0 && std::isfinite(drag) ? 1 - std::exp(-drag) : 0; }

}  // namespace

// ---- Lifetime ----------------------------------------------------------------------------

PhysicsSystem::Impl::Impl(World& w, PhysicsSystem& s) : world(w), self(s) {
  // Has to be set before MakeWorld, which hands it to the Bullet world.
  gravity = gDefaultGravity;
  MakeWorld();
}

void PhysicsSystem::Impl::MakeWorld() {
  // Each part keeps raw pointers to those made before it, so the order matters, and Renew takes
  // them down with the world first and the configuration last.
  config = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher = std::make_unique<LayerDispatcher>(config.get());
  broadphase = std::make_unique<btDbvtBroadphase>();
  // A moving collider's box in the tree reaches ahead along its motion, so that walkers are
  // moved in the tree every few steps rather than at every step (queries stay exact).
  broadphase->setVelocityPrediction(1);
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  dynamics = std::make_unique<StepWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
  dynamics->setGravity(ToBt(gravity));
  // Colliders that move are brought up to date one by one when they move.
  dynamics->setForceUpdateAllAabbs(false);
  filter = std::make_unique<PairFilter>();
  dynamics->getPairCache()->setOverlapFilterCallback(filter.get());
}

// Replaces the whole Bullet world but keeps the records, so the pointers that components hold to
// them stay valid. Everything leaves the old world before it is destroyed, because removal goes
// through it.
void PhysicsSystem::Impl::Renew() {
  // What outlived the scene leaves the old world, to be built again at the next sync.
  for (auto& j : joints) UnbuildJoint(*j);
  for (auto& b : bodies) {
    // The NaN stored below differs from every value, itself included, so the next SyncBody finds
    // the velocity changed and hands it to the new body.
    UnbuildBody(*b);
    // A new body starts still: the velocities it had are given to it again.
    b->rb->lastVelocity_ = b->rb->lastAngularVelocity_ = Vec3(std::numeric_limits<float>::quiet_NaN());
  }
  for (auto& e : entries) UnbuildEntry(*e);
  events.clear();
  dynamics.reset();
  filter.reset();
  solver.reset();
  broadphase.reset();
  dispatcher.reset();
  config.reset();
  MakeWorld();
  dirty = true;
}

void PhysicsSystem::OnSceneCleared() { impl_->Renew(); }

PhysicsSystem::Impl::~Impl() {
  // Constraints refer to bodies: they leave first.
  for (auto& j : joints) {
    UnbuildJoint(*j);
    j->joint->joint_ = nullptr;
  }
  joints.clear();
  // Nothing would update the offsets once the system is gone, and the objects would go on being
  // drawn beside their real place.
  for (auto& b : bodies) b->rb->GetTransform().ClearRenderOffset();
  for (auto& e : entries) {
    if (e->controller) e->collider->GetTransform().ClearRenderOffset();
    // Only colliders with an object of their own are in the world by themselves; the others leave
    // with their body.
    if (e->object) dynamics->removeCollisionObject(e->object.get());
    e->collider->entry_ = nullptr;
  }
  for (auto& b : bodies) {
    if (b->built) dynamics->removeRigidBody(b->body.get());
    // The components can outlive the system, so their links to the records are cleared before the
    // records are freed.
    b->rb->body_ = nullptr;
  }
  entries.clear();
  bodies.clear();
  dynamics.reset();
}

PhysicsSystem::PhysicsSystem(World& world) : impl_(std::make_unique<Impl>(world, *this)) {
  // Taps land on colliders from now on.
  picker_.pick = [](Vec2 p) -> GameObject* {
    Collider* c = Physics::PickFromScreen(p);
    return c ? &c->Owner() : nullptr;
  };
  world.Provide<PointerPicker::Service>(&picker_);
  // Whatever is live already joins now.
  for (Component* c : world.OfKind(&IsBodyOrCollider, World::Among::Live)) {
    // The order of this list does not matter: registering makes records only, and the bodies are
    // built before the colliders later on.
    if (!c->IsActiveAndEnabled()) continue;
    if (auto* rb = dynamic_cast<Rigidbody*>(c)) RegisterBody(*rb);
    if (auto* col = dynamic_cast<Collider*>(c)) Register(*col);
    if (auto* j = dynamic_cast<Joint*>(c)) RegisterJoint(*j);
  }
}

PhysicsSystem::~PhysicsSystem() { impl_.reset(); }

PhysicsSystem* PhysicsSystem::Current() {
  World* w = World::CurrentOrNull();
  return w ? w->Find<PhysicsSystem>() : nullptr;
}

void PhysicsSystem::SetFixedStep(double seconds, int maxSubSteps) { impl_->world.SetFixedStep(seconds, maxSubSteps); }
double PhysicsSystem::FixedStep() const { return impl_->world.Time().fixedStep; }
long long PhysicsSystem::StepCount() const { return impl_->stepCount; }
Vec3 PhysicsSystem::Gravity() const { return impl_->gravity; }

void PhysicsSystem::SetGravity(Vec3 g) {
  impl_->gravity = g;
  impl_->dynamics->setGravity(ToBt(g));
  // Bullet's own call passes over sleeping bodies, so the new gravity is given to each body that
  // uses it, and the body is woken to react.
  for (auto& b : impl_->bodies)
    if (b->built && b->rb->useGravity) {
      b->body->setGravity(ToBt(g));
      b->body->activate();
    }
}

void PhysicsSystem::IgnoreLayerCollision(int a, int b, bool ignore) {
  // A shift by more than 31 would be undefined, so layers outside 0 to 31 are ignored.
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  auto set = [&](int x, int y) {
    // For layers 2 and 5 this sets or clears bit 5 of word 2, then bit 2 of word 5.
    if (ignore)
      gIgnoredLayers[x] |= 1u << y;
    else
      gIgnoredLayers[x] &= ~(1u << y);
  };
  set(a, b);
  set(b, a);
}

bool PhysicsSystem::LayersIgnored(int a, int b) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return (gIgnoredLayers[a] >> b) & 1u;
}

void PhysicsSystem::SetDefaultGravity(Vec3 g) { gDefaultGravity = g; }
Vec3 PhysicsSystem::DefaultGravity() { return gDefaultGravity; }

bool PhysicsSystem::BodyIsSleeping(const Rigidbody& rb) const {
  auto* b = static_cast<const Impl::Body*>(rb.body_);
  return b && b->built && !b->body->isActive();
}

void PhysicsSystem::SetBodySleeping(Rigidbody& rb, bool sleeping) {
  auto* b = static_cast<Impl::Body*>(rb.body_);
  // Kinematic bodies are kept awake all the time, so a request to sleep is dropped, as is one for
  // a body not built yet.
  if (!b || !b->built || b->kinematic) return;
  if (sleeping)
    b->body->setActivationState(ISLAND_SLEEPING);
  else
    b->body->activate(true);
}

std::vector<Collider*> PhysicsSystem::Colliders() const {
  std::vector<Collider*> out;
  for (auto& e : impl_->entries) out.push_back(e->collider);
  return out;
}

// ---- Registration ------------------------------------------------------------------------

void PhysicsSystem::Register(Collider& c) {
  if (c.entry_) return;
  auto e = std::make_unique<Impl::Entry>();
  e->collider = &c;
  e->transform = &c.GetTransform();
  // Numbers only go up and are not used again, so they identify a collider after its record is
  // gone and give queries and events a stable order.
  e->seq = impl_->nextSeq++;
  e->controller = c.ShapeKind() == Collider::Shape::Controller;
  e->impl = impl_.get();
  c.entry_ = e.get();
  impl_->bySeq[e->seq] = e.get();
  if (e->controller) impl_->controllers.push_back(e.get());
  // The lists of meshes and terrains are changed in place, with no field being set, so these
  // colliders are compared at every shape check.
  if (c.ShapeKind() == Collider::Shape::Mesh || c.ShapeKind() == Collider::Shape::Terrain)
    impl_->compared.push_back(e.get());
  // The list owns the record. It sits on the heap, so the raw pointers held by the component, the
  // other lists and Bullet stay valid when the list grows.
  impl_->entries.push_back(std::move(e));
  impl_->dirty = true;
}

void PhysicsSystem::Unregister(Collider& c) {
  auto* e = static_cast<Impl::Entry*>(c.entry_);
  if (!e) return;
  // Copied because the record is destroyed below, before the hooks run.
  const std::uint64_t seq = e->seq;
  const bool trigger = e->trigger;
  const bool controller = e->controller;
  if (controller) c.GetTransform().ClearRenderOffset();
  std::vector<std::pair<std::uint64_t, bool>> ended;
  // The pairs have to go together with the collider: Gather looks up both sides of an ended
  // trigger pair and would throw on a number that is no longer known.
  for (auto it = impl_->pairs.begin(); it != impl_->pairs.end();) {
    if (it->first.first == seq || it->first.second == seq) {
      ended.emplace_back(it->first.first == seq ? it->first.second : it->first.first, it->second);
      it = impl_->pairs.erase(it);
    } else {
      ++it;
    }
  }
  impl_->UnbuildEntry(*e);
  impl_->bySeq.erase(seq);
  c.entry_ = nullptr;
  impl_->Forget(*e);
  if (controller) impl_->dirty = true;  // owners of its descendants change
  // The other side hears that the contact ended; hooks may unregister more, so look each up.
  for (auto& [otherSeq, wasTrigger] : ended) {
    // Solid contacts have no end event; only trigger pairs do.
    if (!wasTrigger) continue;
    auto it = impl_->bySeq.find(otherSeq);
    if (it == impl_->bySeq.end()) continue;
    Collider& other = *it->second->collider;
    // The trigger is passed as the zone; when both are triggers, the one being removed takes that
    // role.
    if (trigger)
      impl_->DispatchTrigger(c, other, false);
    else
      impl_->DispatchTrigger(other, c, false);
  }
}

void PhysicsSystem::RegisterBody(Rigidbody& rb) {
  if (rb.body_) return;
  auto b = std::make_unique<Impl::Body>();
  b->rb = &rb;
  rb.body_ = b.get();
  impl_->bodies.push_back(std::move(b));
  // Colliders below this object may have been built as separate objects or for a body higher up;
  // they are taken apart so that the next build attaches them to this one.
  impl_->UnbuildSubtree(rb.Owner());
  impl_->dirty = true;
}

void PhysicsSystem::UnregisterBody(Rigidbody& rb) {
  auto* b = static_cast<Impl::Body*>(rb.body_);
  if (!b) return;
  impl_->UnbuildBody(*b);
  // UnbuildBody took its own children along; this catches the colliders below with objects of
  // their own, such as triggers, whose owner changes too.
  impl_->UnbuildSubtree(rb.Owner());
  rb.GetTransform().ClearRenderOffset();
  rb.body_ = nullptr;
  // The write order holds raw pointers, so the record must leave it before it is freed.
  std::erase(impl_->writeOrder, b);
  auto& list = impl_->bodies;
  list.erase(std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == b; }));
  impl_->dirty = true;
}

void PhysicsSystem::RegisterJoint(Joint& j) {
  if (j.joint_) return;
  auto rec = std::make_unique<Impl::JointRec>();
  rec->joint = &j;
  j.joint_ = rec.get();
  impl_->joints.push_back(std::move(rec));
  // The constraint is made at the next rebuild, once the bodies it needs are in the world.
  impl_->dirty = true;
}

void PhysicsSystem::UnregisterJoint(Joint& j) {
  auto* rec = static_cast<Impl::JointRec*>(j.joint_);
  if (!rec) return;
  impl_->UnbuildJoint(*rec);
  j.joint_ = nullptr;
  auto& list = impl_->joints;
  list.erase(std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == rec; }));
}

bool PhysicsSystem::JointConnected(const Joint& j) const {
  auto* rec = static_cast<const Impl::JointRec*>(j.joint_);
  return rec && rec->constraint;
}

void PhysicsSystem::OnComponentRemoved(Component& c) {
  if (auto* j = dynamic_cast<Joint*>(&c)) UnregisterJoint(*j);
  // Removal always follows the disable hook; this only covers components that skipped it.
  if (auto* col = dynamic_cast<Collider*>(&c); col && col->entry_) {
    auto* e = static_cast<Impl::Entry*>(col->entry_);
    if (e->controller) col->GetTransform().ClearRenderOffset();
    std::uint64_t seq = e->seq;
    // Here the pairs are dropped without exit hooks, unlike in Unregister.
    for (auto it = impl_->pairs.begin(); it != impl_->pairs.end();)
      it = it->first.first == seq || it->first.second == seq ? impl_->pairs.erase(it) : std::next(it);
    impl_->UnbuildEntry(*e);
    impl_->bySeq.erase(seq);
    col->entry_ = nullptr;
    impl_->Forget(*e);
  }
  if (auto* rb = dynamic_cast<Rigidbody*>(&c); rb && rb->body_) UnregisterBody(*rb);
}

// ---- Structure ---------------------------------------------------------------------------

void PhysicsSystem::Impl::Forget(Entry& e) {
  // Takes the entry out of every list that holds a raw pointer to it. The owning list comes last,
  // since erasing there frees the entry and leaves the reference dangling for the caller.
  ridersDirty = true;
  std::erase(controllers, &e);
  if (e.reshaped) std::erase(reshaped, &e);
  std::erase(compared, &e);
  entries.erase(std::find_if(entries.begin(), entries.end(), [&](auto& p) { return p.get() == &e; }));
}

// The nearest Rigidbody at or above the collider decides. If that one has no record, the result is
// null; the search does not go on to a body further up.
PhysicsSystem::Impl::Body* PhysicsSystem::Impl::FindBody(const Collider& c) const {
  for (const GameObject* g = &c.Owner(); g;
       g = g->GetTransform().Parent() ? &g->GetTransform().Parent()->Owner() : nullptr)
    if (auto* rb = g->GetComponent<Rigidbody>()) return static_cast<Body*>(rb->body_);
  return nullptr;
}

void PhysicsSystem::Impl::UnbuildSubtree(const GameObject& root) {
  const Transform& r = root.GetTransform();
  for (auto& e : entries) {
    const Transform& t = e->collider->GetTransform();
    if (e->built && (&t == &r || t.IsChildOf(r))) UnbuildEntry(*e);
  }
}

// Captures the fields a shape was built from, so that a later comparison tells whether it has to
// be built again.
PhysicsSystem::Impl::Key PhysicsSystem::Impl::MakeKey(const Collider& c, Vec3 scale) const {
  Key k;
  k.kind = c.ShapeKind();
  k.scale = scale;
  k.trigger = c.isTrigger;
  auto put = [&](std::initializer_list<float> v) { std::copy(v.begin(), v.end(), k.p.begin()); };
  switch (k.kind) {
    case Collider::Shape::Box: {
      auto& b = static_cast<const BoxCollider&>(c);
      put({b.center->x, b.center->y, b.center->z, b.size->x, b.size->y, b.size->z});
      break;
    }
    case Collider::Shape::Sphere: {
      auto& s = static_cast<const SphereCollider&>(c);
      put({s.center->x, s.center->y, s.center->z, s.radius});
      break;
    }
    case Collider::Shape::Capsule: {
      auto& s = static_cast<const CapsuleCollider&>(c);
      put({s.center->x, s.center->y, s.center->z, s.radius, s.height, static_cast<float>(s.direction.get())});
      break;
    }
    case Collider::Shape::Controller: {
      auto& s = static_cast<const CharacterController&>(c);
      put({s.center->x, s.center->y, s.center->z, s.radius, s.height});
      break;
    }
    case Collider::Shape::Mesh: {
      auto& m = static_cast<const MeshCollider&>(c);
      k.mesh = static_cast<int>(m.mesh);
      k.p[0] = m.convex ? 1.0f : 0.0f;
      // Lists enter the key by length and not by content, so comparing a large mesh costs no more
      // than comparing a small one.
      k.n1 = m.vertices.size();
      k.n2 = m.triangles.size();
      break;
    }
    case Collider::Shape::Terrain: {
      auto& t = static_cast<const Terrain&>(c);
      k.scale = Vec3(1);  // terrains ignore scale
      put({t.size.x, t.size.y, t.size.z, static_cast<float>(t.resolution)});
      k.n1 = t.heights.size();
      k.n2 = t.holes.size();
      break;
    }
  }
  return k;
}

bool PhysicsSystem::Impl::ShapeFieldsChanged(const Entry& e) const {
  // The common shapes compare their fields in place, with no key built (this runs for every
  // collider once a frame); the kind of a collider never changes.
  const Collider& c = *e.collider;
  const Key& k = e.key;
  if (c.isTrigger != k.trigger) return true;
  // The values must be listed in the same order as in MakeKey for the same kind, or an unchanged
  // collider would be rebuilt at each check. Scale is not compared here; SyncEntry does that when
  // the Transform changes.
  auto same = [&](std::initializer_list<float> v) { return std::equal(v.begin(), v.end(), k.p.begin()); };
  switch (k.kind) {
    case Collider::Shape::Box: {
      auto& b = static_cast<const BoxCollider&>(c);
      return !same({b.center->x, b.center->y, b.center->z, b.size->x, b.size->y, b.size->z});
    }
    case Collider::Shape::Sphere: {
      auto& b = static_cast<const SphereCollider&>(c);
      return !same({b.center->x, b.center->y, b.center->z, b.radius});
    }
    case Collider::Shape::Capsule: {
      auto& b = static_cast<const CapsuleCollider&>(c);
      return !same({b.center->x, b.center->y, b.center->z, b.radius, b.height, static_cast<float>(b.direction.get())});
    }
    case Collider::Shape::Controller: {
      auto& b = static_cast<const CharacterController&>(c);
      return !same({b.center->x, b.center->y, b.center->z, b.radius, b.height});
    }
    default: return !(MakeKey(c, k.scale) == k);
  }
}

// An owner means the collider can move, either by itself or along with something above it.
int PhysicsSystem::Impl::GroupOf(const Entry& e) const { return e.owner ? kBodyGroup : kStaticGroup; }

void PhysicsSystem::Impl::UpdateOwners() {
  // What can carry colliders: objects with a registered Rigidbody or character controller.
  std::unordered_set<const GameObject*> movers;
  for (auto& b : bodies) movers.insert(&b->rb->Owner());
  for (auto& e : entries)
    if (e->controller) movers.insert(&e->collider->Owner());
  for (auto& e : entries) {
    GameObject* owner = nullptr;
    // Walks up from the collider's own object and stops at the nearest mover, so a collider under
    // two nested bodies belongs to the inner one.
    for (GameObject* g = &e->collider->Owner(); g;
         g = g->GetTransform().Parent() ? &g->GetTransform().Parent()->Owner() : nullptr)
      if (movers.count(g)) {
        owner = g;
        break;
      }
    if (owner == e->owner) continue;
    // Group, mask and kinematic flags are fixed when an object joins the broadphase.
    bool rebuild = e->built && e->object && (owner != nullptr) != (e->owner != nullptr);
    // Only a change between having and not having an owner needs this. Going from one owner to
    // another keeps the group and flags, so the pointer is just replaced.
    if (rebuild) UnbuildEntry(*e);
    e->owner = owner;
  }
}

// Builds whatever is missing, in an order the steps depend on. Colliders look for built bodies and
// read their owners, compounds need all their colliders, and a joint refuses bodies that are not
// in the world, where RebuildCompound puts them. The dirty flag is cleared last because
// UpdateOwners can set it again by unbuilding.
void PhysicsSystem::Impl::Restructure() {
  for (auto& b : bodies)
    if (!b->built) BuildBody(*b);
  UpdateOwners();
  for (auto& e : entries)
    if (!e->built) BuildEntry(*e);
  // Done after the whole collider loop, so a new body with ten colliders gets one compound built
  // rather than ten.
  for (auto& b : bodies)
    if (b->needsRebuild) RebuildCompound(*b);
  for (auto& j : joints)
    if (!j->constraint) BuildJoint(*j);
  OrderWrites();
  ridersDirty = true;
  dirty = false;
}

// Lists the colliders with their own Bullet object at or below a registered body, such as
// triggers. After a step these can be out of place even if no behaviour moved anything. The list
// is kept until an entry is built or removed or the hierarchy changes.
const std::vector<PhysicsSystem::Impl::Entry*>& PhysicsSystem::Impl::Riders() {
  if (!ridersDirty && ridersEpoch == Transform::HierarchyEpoch()) return riders;
  riders.clear();
  for (auto& e : entries) {
    if (!e->built || !e->object) continue;
    for (const Transform* t = e->transform; t; t = t->Parent())
      if (const Rigidbody* rb = t->Owner().GetComponent<Rigidbody>(); rb && rb->body_) {
        riders.push_back(e.get());
        break;
      }
  }
  ridersDirty = false;
  ridersEpoch = Transform::HierarchyEpoch();
  return riders;
}

// Puts parents before children. Writing a parent's Transform moves everything below it, so a child
// body written first would be carried away from its simulated pose.
void PhysicsSystem::Impl::OrderWrites() {
  writeOrder.clear();
  std::vector<std::pair<int, Body*>> byDepth;
  bool nested = false;
  for (auto& b : bodies) {
    int depth = 0;
    for (const Transform* t = b->rb->GetTransform().Parent(); t; t = t->Parent()) {
      ++depth;
      if (!nested && t->Owner().GetComponent<Rigidbody>()) nested = true;
    }
    byDepth.emplace_back(depth, b.get());
  }
  // Without nested bodies the order cannot matter and the sort is skipped. The sort is stable, so
  // bodies of equal depth stay in registration order.
  if (nested)
    std::stable_sort(byDepth.begin(), byDepth.end(), [](auto& x, auto& y) { return x.first < y.first; });
  for (auto& [depth, b] : byDepth) writeOrder.push_back(b);
}

namespace {
// A frame at pivot whose given axis (x or z of the frame) lies along dir.
btTransform FrameAlong(Vec3 pivot, Vec3 dir, const btVector3& frameAxis) {
  btVector3 d = ToBt(dir);
  btQuaternion q = btQuaternion::getIdentity();
  // A zero axis cannot be normalised; the frame then keeps the identity rotation.
  if (d.length2() > 1e-12f) {
    d.normalize();
    // The shortest arc is undefined for opposite directions. Y works as the turning axis because
    // it is perpendicular to both frame axes in use, x and z: half a turn about it maps either one
    // to its negative.
    if (frameAxis.dot(d) < -0.9999f)
      q = btQuaternion(btVector3(0, 1, 0), SIMD_PI);  // opposite: any half turn about a normal
    else
      q = shortestArcQuat(frameAxis, d);
  }
  return btTransform(q, ToBt(pivot));
}

float Radians(float degrees) { return std::isfinite(degrees) ? degrees * SIMD_PI / 180.0f : 0.0f; }
}  // namespace

// Returns without a constraint while something it needs is not ready; the joint then stays
// unconnected and is tried again at the next rebuild.
void PhysicsSystem::Impl::BuildJoint(JointRec& j) {
  Joint& joint = *j.joint;
  Rigidbody* own = joint.Owner().GetComponentInParent<Rigidbody>();
  auto* a = own ? static_cast<Body*>(own->body_) : nullptr;
  if (!a || !a->built || !a->body->isInWorld()) return;
  Body* b = nullptr;
  // An index of 0 means no body was named, and the joint holds to the world. A body that was named
  // but is not ready must wait instead, or the joint would be pinned to the world by mistake.
  if (joint.connectedBody.GetHandle().index != 0) {
    Rigidbody* other = joint.connectedBody.Get();
    b = other ? static_cast<Body*>(other->body_) : nullptr;
    // Waits for the other body; a body joined to itself is no joint.
    if (!b || !b->built || !b->body->isInWorld() || b == a) return;
  }
  const Transform& t = joint.GetTransform();
  Vec3 pivot = t.TransformPoint(joint.anchor);
  Vec3 dir = t.Rotation() * joint.axis;
  if (!Finite(pivot) || !Finite(dir)) return;
  auto poseOf = [](const Body& body) {
    const Transform& bt = body.rb->GetTransform();
    return PoseOf(bt.Position(), bt.Rotation());
  };
  const bool hinge = joint.kind == Joint::Kind::Hinge;
  // Bullet's hinge turns about the z axis of its frame and its cone twist about the x axis, so the
  // joint's axis is laid along one or the other.
  const btTransform world = FrameAlong(pivot, dir, hinge ? btVector3(0, 0, 1) : btVector3(1, 0, 0));
  // The same world frame is expressed in the space of each body, so the constraint is satisfied in
  // the pose the bodies have now and does not jerk them together.
  const btTransform inA = poseOf(*a).inverse() * world;
  const btTransform inB = b ? poseOf(*b).inverse() * world : world;
  btRigidBody& ra = *a->body;
  switch (joint.kind) {
    case Joint::Kind::Point:
      j.constraint = b ? std::make_unique<btPoint2PointConstraint>(ra, *b->body, inA.getOrigin(), inB.getOrigin())
                       : std::make_unique<btPoint2PointConstraint>(ra, inA.getOrigin());
      break;
    case Joint::Kind::Hinge: {
      auto h = b ? std::make_unique<btHingeConstraint>(ra, *b->body, inA, inB) : std::make_unique<btHingeConstraint>(ra, inA);
      h->setLimit(Radians(joint.lowLimit), Radians(joint.highLimit));
      j.constraint = std::move(h);
      break;
    }
    case Joint::Kind::ConeTwist: {
      auto c = b ? std::make_unique<btConeTwistConstraint>(ra, *b->body, inA, inB)
                 : std::make_unique<btConeTwistConstraint>(ra, inA);
      const float swing = std::max(Radians(joint.swingLimit), 0.0f);
      // The same limit is used for both swing directions, which makes the cone round. Negative
      // limits become 0.
      c->setLimit(swing, swing, std::max(Radians(joint.twistLimit), 0.0f));
      j.constraint = std::move(c);
      break;
    }
  }
  j.a = a;
  j.b = b;
  // The second argument turns off collisions between the linked bodies, hence the negation.
  dynamics->addConstraint(j.constraint.get(), !joint.enableCollision);
  // A sleeping body would not react to its new joint.
  ra.activate();
  if (b) b->body->activate();
}

void PhysicsSystem::Impl::UnbuildJoint(JointRec& j) {
  if (!j.constraint) return;
  // The world holds a raw pointer, so the constraint leaves it before being freed.
  dynamics->removeConstraint(j.constraint.get());
  // Bodies asleep in the joint's hold wake to fall free.
  if (j.a && j.a->built) j.a->body->activate(true);
  if (j.b && j.b->built) j.b->body->activate(true);
  j.constraint.reset();
  j.a = j.b = nullptr;
}

// Constraints refer to the Bullet bodies directly, so this has to run before a body is destroyed.
void PhysicsSystem::Impl::UnbuildJointsOf(const Body& b) {
  for (auto& j : joints)
    if (j->constraint && (j->a == &b || j->b == &b)) {
      UnbuildJoint(*j);
      dirty = true;  // made again if the body comes back
    }
}

// Makes the collider either a child of a body's compound or an object of its own. The key and the
// change stamp are recorded in both cases, as the syncs compare against them.
void PhysicsSystem::Impl::BuildEntry(Entry& e) {
  ridersDirty = true;
  Collider& c = *e.collider;
  const Transform& t = c.GetTransform();
  Vec3 scale = t.LossyScale();
  Body* b = nullptr;
  // Triggers, controllers and terrains keep their own object even below a Rigidbody, and so add
  // nothing to its shape or mass.
  if (!c.isTrigger && !e.controller && c.ShapeKind() != Collider::Shape::Terrain) b = FindBody(c);
  e.shape = ColliderShape::Build(c, scale, b != nullptr);
  e.key = MakeKey(c, scale);
  e.trigger = c.isTrigger && !e.controller;
  e.built = true;
  e.stamp = t.ChangeStamp();
  if (b) {
    e.body = b;
    b->children.push_back(&e);
    // The compound is not made here: Restructure does it once for all new children, and Rebuild
    // does it straight after this call.
    b->needsRebuild = true;
    return;
  }
  e.object = std::make_unique<btCollisionObject>();
  e.object->setCollisionShape(e.shape.shape.get());
  // Kinematic for what can be moved, static for the rest. The trigger flag below keeps contacts
  // reported but stops them from pushing.
  int flags = e.owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (e.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  e.object->setCollisionFlags(flags);
  // Moving colliders stay awake; still ones sleep, so that a step leaves their bounds alone
  // (a behaviour that moves one has its bounds updated by the sync).
  e.object->forceActivationState(e.owner ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  e.object->setUserPointer(&e);
  e.object->setUserIndex(kEntryRecord);
  Vec3 position = t.Position();
  Quat rotation = t.Rotation();
  // A Transform with broken numbers gets a placeholder pose, so no NaN reaches the broadphase.
  e.pose = Finite(position) && Finite(rotation) ? e.shape.Pose(position, rotation) : btTransform::getIdentity();
  e.object->setWorldTransform(e.pose);
  int g = GroupOf(e);
  // Objects that do not move look only for the body group, so two of them never form a pair;
  // moving ones meet both groups.
  dynamics->addCollisionObject(e.object.get(), g, g == kBodyGroup ? (kStaticGroup | kBodyGroup) : kBodyGroup);
  // Bounds with the contact margin, as a step gives awake objects: a sleeping one gets no other.
  dynamics->updateSingleAabb(e.object.get());
}

void PhysicsSystem::Impl::UnbuildEntry(Entry& e) {
  if (!e.built) return;
  ridersDirty = true;
  if (e.body) {
    Body& b = *e.body;
    // Leaves the child list first, so the rebuilt compound no longer contains this shape.
    b.children.erase(std::remove(b.children.begin(), b.children.end(), &e), b.children.end());
    e.body = nullptr;
    // The compound refers to this shape: rebuild it before the shape goes.
    if (b.built) RebuildCompound(b);
  }
  if (e.object) dynamics->removeCollisionObject(e.object.get());
  e.object.reset();
  e.shape = ColliderShape{};
  e.child = -1;
  e.built = false;
  // If the record stays, the next rebuild makes the collider again.
  dirty = true;
}

// Makes the body with an empty shape and a placeholder mass, outside the world. RebuildCompound
// gives it its shape and mass and adds it.
void PhysicsSystem::Impl::BuildBody(Body& b) {
  b.empty = std::make_unique<btEmptyShape>();
  const Transform& t = b.rb->GetTransform();
  btTransform pose = PoseOf(t.Position(), t.Rotation());
  // No motion state: poses are read back from the body, and a step would fill one for nothing.
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, b.empty.get());
  info.m_startWorldTransform = pose;
  b.body = std::make_unique<btRigidBody>(info);
  b.body->setWorldTransform(pose);
  b.body->setInterpolationWorldTransform(pose);
  b.body->setUserPointer(&b);
  b.body->setUserIndex(kBodyRecord);
  b.built = true;
  b.needsRebuild = true;
  b.written = false;
}

// Gives the body a fresh shape from its current children. It leaves the world and joins again, so
// Bullet takes in the new bounds, mass and kind together.
void PhysicsSystem::Impl::RebuildCompound(Body& b) {
  bool inWorld = b.body->isInWorld();
  if (inWorld) dynamics->removeRigidBody(b.body.get());
  const Transform& t = b.rb->GetTransform();
  btTransform bodyPose = PoseOf(t.Position(), t.Rotation());
  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.children.size()));
  for (Entry* e : b.children) {
    const Transform& ct = e->collider->GetTransform();
    // The child's pose relative to the body. Multiplying by the body's pose gives back the world
    // pose, as WorldPoseOf does.
    btTransform local = bodyPose.inverse() * e->shape.Pose(ct.Position(), ct.Rotation());
    // The count before adding is the index the child will get; contacts and later moves find the
    // collider by it.
    e->child = compound->getNumChildShapes();
    compound->addChildShape(local, e->shape.shape.get());
  }
  b.compound = std::move(compound);
  b.body->setCollisionShape(b.children.empty() ? static_cast<btCollisionShape*>(b.empty.get()) : b.compound.get());
  // Real masses are zero or more, so -1 keeps ApplyBodyProperties from returning early.
  b.mass = -1;  // properties re-applied below
  b.body->setWorldTransform(bodyPose);
  b.body->setInterpolationWorldTransform(bodyPose);
  ApplyBodyProperties(b);
  dynamics->addRigidBody(b.body.get(), kBodyGroup, kStaticGroup | kBodyGroup);
  // Joining the world can hand the body the world's gravity, so a body without gravity is set back
  // to zero.
  if (!b.rb->useGravity) b.body->setGravity(btVector3(0, 0, 0));
  b.needsRebuild = false;
  // Makes the next sync treat the Transform's pose as a placement.
  b.written = false;
}

void PhysicsSystem::Impl::ApplyBodyProperties(Body& b) {
  Rigidbody& rb = *b.rb;
  bool kinematic = rb.isKinematic;
  // Bullet reads a mass of 0 as immovable, which suits a kinematic body; any other gets at least
  // 0.0001, and a non-finite mass counts as 1.
  float mass = kinematic ? 0.0f : std::max(1e-4f, std::isfinite(rb.mass) ? rb.mass : 1.0f);
  // This runs at each sync. Without the early return the activate call below would wake the body
  // every time, and it could never fall asleep.
  if (mass == b.mass && kinematic == b.kinematic && rb.drag == b.drag && rb.angularDrag == b.angularDrag &&
      rb.useGravity == b.useGravity && rb.freezeRotation == b.freezeRotation)
    return;
  btRigidBody& body = *b.body;
  btVector3 inertia(0, 0, 0);
  // A body with no colliders keeps zero inertia, so torques do not turn it.
  if (!kinematic && !b.children.empty()) body.getCollisionShape()->calculateLocalInertia(mass, inertia);
  body.setMassProps(mass, inertia);
  body.updateInertiaTensor();
  // Setting a mass of 0 makes Bullet mark the body as static, so both flags are cleared before the
  // right one is set.
  int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body.setCollisionFlags(flags);
  // A kinematic body must stay awake to carry what touches it. Turning dynamic again needs the
  // forced call, because the plain one does not leave DISABLE_DEACTIVATION.
  if (kinematic)
    body.setActivationState(DISABLE_DEACTIVATION);
  else if (b.kinematic || body.getActivationState() == DISABLE_DEACTIVATION)
    body.forceActivationState(ACTIVE_TAG);
  body.setDamping(DampingOf(rb.drag), DampingOf(rb.angularDrag));
  // A factor of 0 keeps torques and contacts from turning the body.
  body.setAngularFactor(rb.freezeRotation ? 0.0f : 1.0f);
  int bodyFlags = body.getFlags();
  // A body that turns alike about every axis has no gyroscopic torque: spare the step its solve.
  if (inertia.x() == inertia.y() && inertia.y() == inertia.z())
    bodyFlags &= ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
  else
    bodyFlags |= BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
  if (rb.useGravity) {
    body.setFlags(bodyFlags & ~BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(ToBt(gravity));
  } else {
    body.setFlags(bodyFlags | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  }
  body.activate();
  // What was applied, kept for the comparison at the top of the next call.
  b.mass = mass;
  b.kinematic = kinematic;
  b.drag = rb.drag;
  b.angularDrag = rb.angularDrag;
  b.useGravity = rb.useGravity;
  b.freezeRotation = rb.freezeRotation;
}

void PhysicsSystem::Impl::UnbuildBody(Body& b) {
  if (!b.built) return;
  // First, while the body still exists for the constraints to be removed from.
  UnbuildJointsOf(b);
  // A copy, because UnbuildEntry erases from the body's own list while the loop runs.
  std::vector<Entry*> children = b.children;
  if (b.body->isInWorld()) dynamics->removeRigidBody(b.body.get());
  b.built = false;  // no compound rebuilds while the children leave
  for (Entry* e : children) UnbuildEntry(*e);
  b.children.clear();
  b.body.reset();
  b.compound.reset();
  b.empty.reset();
}

// ---- Synchronisation -----------------------------------------------------------------------

void PhysicsSystem::Impl::Rebuild(Entry& e) {
  // Replaces the shape at once rather than at the next rebuild, so the step that follows already
  // uses it.
  UnbuildEntry(e);
  BuildEntry(e);
  if (e.body) RebuildCompound(*e.body);
}

void PhysicsSystem::Impl::Reshape() {
  // In registration order, as when every collider was compared in turn.
  std::vector<Entry*> set = std::move(reshaped);
  reshaped.clear();
  std::sort(set.begin(), set.end(), [](const Entry* a, const Entry* b) { return a->seq < b->seq; });
  // Cleared before anything is rebuilt, in step with the emptied list, so that a field set later
  // queues the collider again.
  for (Entry* e : set) e->reshaped = false;
  for (Entry* e : set)
    if (e->built && ShapeFieldsChanged(*e)) Rebuild(*e);
  for (std::size_t i = 0; i < compared.size(); ++i)
    if (compared[i]->built && ShapeFieldsChanged(*compared[i])) Rebuild(*compared[i]);
}

namespace {
// The first four lines: what the sync and the fetches below read (see the entry's layout).
[[gnu::always_inline]] inline void FetchEntry(const PhysicsSystem::Impl::Entry& e) { PrefetchLines(&e, 256); }

// A hint that changes no result. The ancestors come from the last walk in SyncEntry and may be out
// of date; they are passed on as plain addresses and not followed here.
[[gnu::always_inline]] inline void FetchPoses(const PhysicsSystem::Impl::Entry& e) {
  if (!e.built) return;
  // A scale of one at the collider (the common case) mostly means none above it either.
  const bool scaled = e.key.scale != Vec3(1);
  Transform::Prefetch(reinterpret_cast<std::uintptr_t>(e.transform), scaled);
  for (const void* up : e.ahead)
    if (up) Transform::Prefetch(reinterpret_cast<std::uintptr_t>(up), scaled);
  if (const btCollisionObject* o = e.object.get()) {
    // All but the motion it keeps for bodies, which a collider's move never reads.
    const auto* at = reinterpret_cast<const char*>(o);
    // The skipped stretch depends on the order of members in btCollisionObject: from the
    // interpolation transform through the anisotropic friction.
    const auto* skip = reinterpret_cast<const char*>(&o->getInterpolationWorldTransform());
    const auto* resume = reinterpret_cast<const char*>(&o->getAnisotropicFriction()) + sizeof(btVector3);
    PrefetchLines(at, static_cast<std::size_t>(skip - at));
    PrefetchLines(resume, static_cast<std::size_t>(at + sizeof(btCollisionObject) - resume));
  }
  // The shape's box is worked out from its own fields.
  if (e.shape.shape) PrefetchLines(e.shape.shape.get(), 64);
}

[[gnu::always_inline]] inline void FetchBounds(const PhysicsSystem::Impl::Entry& e) {
  if (e.built && e.object && e.object->getBroadphaseHandle())
    PrefetchLines(e.object->getBroadphaseHandle(), sizeof(btDbvtProxy));
}

// The proxy's leaf in the broadphase tree, which a new box is checked against.
[[gnu::always_inline]] inline void FetchLeaf(const PhysicsSystem::Impl::Entry& e) {
  if (e.built && e.object)
    if (const auto* proxy = static_cast<const btDbvtProxy*>(e.object->getBroadphaseHandle()); proxy && proxy->leaf)
      PrefetchLines(proxy->leaf, sizeof(btDbvtNode));
}
}  // namespace

// Brings one collider up to date with its Transform. An unchanged stamp ends it at once, the usual
// case for a level's still colliders.
void PhysicsSystem::Impl::SyncEntry(Entry& e) {
  const Transform& t = *e.transform;
  const std::uint64_t stamp = t.ChangeStamp();
  if (stamp == e.stamp) return;
  if (e.aheadEpoch != Transform::HierarchyEpoch()) {
    // The chain was just walked, so this costs no wait.
    e.ahead.fill(nullptr);
    const Transform* up = t.Parent();
    for (int i = 0; up && i < Entry::kAhead; ++i, up = up->Parent()) e.ahead[i] = up;
    e.aheadEpoch = Transform::HierarchyEpoch();
  }
  // A moved collider whose fields were set takes its new shape with its new pose.
  if ((e.key.kind != Collider::Shape::Terrain && t.LossyScale() != e.key.scale) ||
      (e.reshaped && ShapeFieldsChanged(e))) {
    Rebuild(e);
    return;
  }
  // Stored before the checks below, so a Transform with broken numbers is not looked at again
  // until it changes.
  e.stamp = stamp;
  // Colliders inside a body have no object of their own; SyncBody moves them within the compound.
  if (!e.object) return;
  Vec3 position = t.Position();
  Quat rotation = t.Rotation();
  // A broken transform (NaN from a behaviour's arithmetic) leaves the collider where it was.
  if (!Finite(position) || !Finite(rotation)) return;
  btTransform pose = e.shape.Pose(position, rotation);
  if (SamePose(pose, e.pose)) return;
  e.pose = pose;
  dynamics->Place(e.object.get(), pose);
}

// Carries what behaviours changed on the body into Bullet: properties, pose, velocities and the
// offsets of its colliders. Each is compared first, because passing on unchanged values would wake
// a sleeping body.
void PhysicsSystem::Impl::SyncBody(Body& b) {
  Rigidbody& rb = *b.rb;
  if (rb.isKinematic != b.kinematic)
    RebuildCompound(b);  // out of the world and back, as Bullet needs for a change of kind
  else
    ApplyBodyProperties(b);
  btRigidBody& body = *b.body;
  const Transform& t = rb.GetTransform();
  Vec3 pos = t.Position();
  Quat rot = t.Rotation();
  if (!Finite(pos) || !Finite(rot)) return;
  // A non-finite velocity falls back to the last one exchanged with Bullet.
  if (!Finite(rb.velocity)) rb.velocity = rb.lastVelocity_;
  if (!Finite(rb.angularVelocity)) rb.angularVelocity = rb.lastAngularVelocity_;
  // A kinematic body follows its Transform at every sync. For a dynamic one Bullet's pose leads,
  // and the Transform wins only when it differs from what was last written back, which means that
  // something else moved it.
  if (b.kinematic) {
    btTransform pose = PoseOf(pos, rot);
    body.setWorldTransform(pose);
    dynamics->updateSingleAabb(&body);
  } else if (!b.written || !Near(pos, b.writtenPos) || !Near(rot, b.writtenRot)) {
    // Placed by a behaviour (or new): the body goes there, keeping its velocity.
    btTransform pose = PoseOf(pos, rot);
    body.setWorldTransform(pose);
    // The interpolation pose is moved too, so the jump is not taken for motion.
    body.setInterpolationWorldTransform(pose);
    body.activate();
    dynamics->updateSingleAabb(&body);
    // Tells TrackMovers to draw the body at its new place instead of blending towards it.
    b.placed = true;
    b.written = true;
    b.writtenPos = pos;
    b.writtenRot = rot;
  }
  // WriteBackBodies leaves both values equal, so a difference means that a behaviour set the
  // velocity since.
  if (rb.velocity != rb.lastVelocity_) {
    body.setLinearVelocity(ToBt(rb.velocity));
    rb.lastVelocity_ = rb.velocity;
    body.activate();
  }
  if (rb.angularVelocity != rb.lastAngularVelocity_) {
    body.setAngularVelocity(ToBt(rb.angularVelocity));
    rb.lastAngularVelocity_ = rb.angularVelocity;
    body.activate();
  }
  // Compound children that moved relative to the body (animated parts) follow.
  const btTransform bodyPose = PoseOf(pos, rot);
  bool moved = false;
  for (Entry* e : b.children) {
    const Transform& ct = e->collider->GetTransform();
    if (&ct == &t) continue;  // on the body's own object: its offset is the shape's, kept by its key
    btTransform local = bodyPose.inverse() * e->shape.Pose(ct.Position(), ct.Rotation());
    const btTransform& was = b.compound->getChildTransform(e->child);
    // These are squared lengths: 1e-10 stands for a shift of 1e-5, below which rounding would pass
    // for movement.
    if ((local.getOrigin() - was.getOrigin()).length2() > 1e-10f ||
        (local.getRotation() - was.getRotation()).length2() > 1e-10f) {
      // With false the compound's box is not worked out for each child; it is done once below,
      // after the last one.
      b.compound->updateChildTransform(e->child, local, false);
      moved = true;
    }
  }
  if (moved) {
    b.compound->recalculateLocalAabb();
    dynamics->updateSingleAabb(&body);
  }
}

// Brings the whole Bullet world up to the current Transforms. Missing objects are built first so
// that there is something to move, bodies go before colliders, and a last pass builds what the
// sync took apart. With everyShape set, shapes are compared even if that was already done this
// frame.
void PhysicsSystem::Impl::SyncAll(bool everyShape) {
  SyncIfDirty();
  // A shape follows its fields once a frame (the colliders whose fields were set, and the
  // meshes and terrains, whose lists change in place); poses follow every change at once.
  const long long frame = world.Time().frame;
  const bool checkShapes = everyShape || frame != shapesCheckedFrame;
  shapesCheckedFrame = frame;
  for (auto& b : bodies)
    if (b->built) SyncBody(*b);
  if (checkShapes) Reshape();
  // The count was stored right after the last write-back, so an equal count proves that no
  // Transform has changed since.
  if (Transform::ChangeCount() == changesAfterWrite) {
    // Nothing moved since the bodies were written back: only what rides on them can be out of
    // step (a level's still colliders are not looked at).
    for (Entry* e : Riders())
      if (e->built) SyncEntry(*e);
  } else {
    // By index: a rebuild keeps the list as it is, but be safe against growth. The entries,
    // their transforms and Bullet's objects lie far apart: each is asked for ahead of its
    // turn, so that the waits overlap rather than follow one another; each stage reads what
    // the one before fetched, some entries earlier.
    for (std::size_t i = 0; i < entries.size(); ++i) {
      // Entry 16 shows the stages: its record is asked for at i = 0, its poses at 8, its bounds at
      // 12 and its tree leaf at 14, before it is synced at 16.
      if (i + 16 < entries.size()) FetchEntry(*entries[i + 16]);
      if (i + 8 < entries.size()) FetchPoses(*entries[i + 8]);
      if (i + 4 < entries.size()) FetchBounds(*entries[i + 4]);
      if (i + 2 < entries.size()) FetchLeaf(*entries[i + 2]);
      if (entries[i]->built) SyncEntry(*entries[i]);
    }
  }
  SyncIfDirty();
}

void PhysicsSystem::Impl::WriteBackBodies() {
  for (Body* b : writeOrder) {
    if (!b->built) continue;
    btRigidBody& body = *b->body;
    Rigidbody& rb = *b->rb;
    // A kinematic body's pose comes from its Transform, so only its velocities are read back.
    if (!b->kinematic) {
      const btTransform& pose = body.getWorldTransform();
      Transform& t = rb.GetTransform();
      t.SetPosition(FromBt(pose.getOrigin()));
      t.SetRotation(FromBt(pose.getRotation()));
      b->written = true;
      // Read back rather than copied from Bullet, since going through a parent's Transform can
      // round the values; SyncBody compares against exactly what the Transform returns.
      b->writtenPos = t.Position();
      b->writtenRot = t.Rotation();
    }
    // Setting both alike lets the next sync recognise a velocity set by a behaviour.
    rb.velocity = rb.lastVelocity_ = FromBt(body.getLinearVelocity());
    rb.angularVelocity = rb.lastAngularVelocity_ = FromBt(body.getAngularVelocity());
  }
}

void PhysicsSystem::SyncTransforms() { impl_->SyncAll(true); }

// ---- Stepping ----------------------------------------------------------------------------

void PhysicsSystem::FixedStep(double fixedDelta) {
  // One simulation step. The order matters: Transforms go in before the solver runs, poses come
  // out before anything reads them, and the hooks run last, when no loop over bodies or contacts
  // is open that they could upset.
  Impl& m = *impl_;
  m.SyncAll(false);
  for (auto& b : m.bodies) {
    // Forces given to a kinematic or unbuilt body are not cleared; they wait until it is dynamic
    // and built.
    if (!b->built || b->kinematic) continue;
    Rigidbody& rb = *b->rb;
    btRigidBody& body = *b->body;
    bool any = rb.pendingForce_ != Vec3(0) || rb.pendingImpulse_ != Vec3(0) || rb.pendingTorque_ != Vec3(0) ||
               rb.pendingAngularImpulse_ != Vec3(0);
    if (!any) continue;
    // Bullet applies no forces to a sleeping body.
    body.activate();
    body.applyCentralForce(ToBt(rb.pendingForce_));
    body.applyCentralImpulse(ToBt(rb.pendingImpulse_));
    body.applyTorque(ToBt(rb.pendingTorque_));
    body.applyTorqueImpulse(ToBt(rb.pendingAngularImpulse_));
    // Cleared so that a force acts for one step only; a lasting one has to be added before every
    // step.
    rb.pendingForce_ = rb.pendingImpulse_ = rb.pendingTorque_ = rb.pendingAngularImpulse_ = Vec3(0);
  }
  const auto dt = static_cast<btScalar>(fixedDelta);
  // With zero sub-steps Bullet advances once by exactly dt and keeps no time of its own; splitting
  // frames into steps is left to the engine world.
  m.dynamics->stepSimulation(dt, 0, dt);
  m.WriteBackBodies();
  // Has to come right after the write-back, so that changes made by hooks count as new.
  m.changesAfterWrite = Transform::ChangeCount();
  m.TrackMovers();
  m.Gather();
  ++m.stepCount;
  m.Deliver();
}

void PhysicsSystem::PhysicsStep(double) {
  // Without a sub-step this frame, queries still see colliders where their objects are now.
  if (impl_->world.Time().fixedStepsThisFrame == 0) impl_->SyncAll(false);
  impl_->SetRenderOffsets();
}

// ---- Drawing between sub-steps -------------------------------------------------------------

namespace {

// Shifts the last pose to the previous one and takes the Transform's as current. After a jump both
// become the new pose, which leaves nothing to blend.
void Follow(PhysicsSystem::Impl::Track& track, const Transform& t, bool jumped) {
  const Vec3 pos = t.Position();
  const Quat rot = t.Rotation();
  // Put somewhere rather than moved: drawn there at once, not swept across.
  const bool fresh = !track.valid || jumped;
  track.prevPos = fresh ? pos : track.currPos;
  track.prevRot = fresh ? rot : track.currRot;
  track.currPos = pos;
  track.currRot = rot;
  track.valid = true;
}

void Offset(const PhysicsSystem::Impl::Track& track, Transform& t, float fraction) {
  const bool still = track.prevPos == track.currPos && track.prevRot == track.currRot;
  if (!track.valid || still || !Near(t.Position(), track.currPos) || !Near(t.Rotation(), track.currRot)) {
    t.ClearRenderOffset();  // at rest, or moved by a behaviour since the step: drawn as it is
    return;
  }
  // Drawing runs up to one step behind the simulation: with x going from 2 to 3 and a fraction of
  // 0.25, the object is drawn at 2.25.
  const Vec3 pos = glm::mix(track.prevPos, track.currPos, fraction);
  const Quat rot = glm::slerp(track.prevRot, track.currRot, fraction);
  // The pose drawn times the inverse of the simulated one, a rigid motion: turn by the
  // difference of the rotations, then shift so the simulated position lands on the drawn one.
  const Quat turn = rot * glm::conjugate(track.currRot);
  glm::mat4 offset = glm::mat4_cast(turn);
  // Turning happens about the origin, so the shift takes the turned position out and puts the
  // drawn one in. Without rotation, drawing at 2.25 what stands at 3 gives a shift of -0.75.
  offset[3] = glm::vec4(pos - turn * track.currPos, 1);
  t.SetRenderOffset(offset);
}

}  // namespace

void PhysicsSystem::Impl::TrackMovers() {
  for (auto& b : bodies) {
    if (!b->built || b->kinematic) continue;
    Follow(b->track, b->rb->GetTransform(), b->placed);
    // The flag covers a single step; from the next one on the body is blended again.
    b->placed = false;
  }
  for (Entry* e : controllers) {
    if (!e->built) continue;
    // Moved by its own moves since the last step, or put somewhere.
    const Transform& t = *e->transform;
    const Vec3 centre = FromBt(e->shape.Pose(t.Position(), t.Rotation()).getOrigin());
    // Move stores in movedTo where it left the capsule. A centre further than 1e-5 from there was
    // set by something else and counts as a jump.
    Follow(e->track, t, !e->moved || glm::length(centre - e->movedTo) > 1e-5f);
  }
}

void PhysicsSystem::Impl::SetRenderOffsets() {
  const auto fraction = static_cast<float>(world.FixedFraction());
  for (auto& b : bodies) {
    if (!b->built) continue;
    if (b->kinematic)
      b->rb->GetTransform().ClearRenderOffset();  // moved by behaviours: drawn where they put it
    else
      Offset(b->track, b->rb->GetTransform(), fraction);
  }
  for (Entry* e : controllers)
    if (e->built) Offset(e->track, e->collider->GetTransform(), fraction);
}

// ---- Contacts and events -------------------------------------------------------------------

PhysicsSystem::Impl::Entry* PhysicsSystem::Impl::EntryOf(const btCollisionObject* o, int childIndex) const {
  if (o->getUserIndex() == kEntryRecord) return static_cast<Entry*>(o->getUserPointer());
  if (o->getUserIndex() == kBodyRecord) {
    auto* b = static_cast<Body*>(o->getUserPointer());
    // With a single child the index is not needed, and it may not be a child index at all.
    if (b->children.size() == 1) return b->children[0];
    for (Entry* e : b->children)
      if (e->child == childIndex) return e;
  }
  // Reached by a probe or by an index that matches no child; callers skip the contact.
  return nullptr;
}

// Takes the pose Bullet holds now, which can be older than the Transform. The recorded pose serves
// only when the collider has neither an object nor a place in a built compound.
btTransform PhysicsSystem::Impl::WorldPoseOf(const Entry& e) const {
  if (e.object) return e.object->getWorldTransform();
  if (e.body && e.body->built && e.child >= 0)
    return e.body->body->getWorldTransform() * e.body->compound->getChildTransform(e.child);
  return e.pose;
}

// Lists the pairs that touch after the step and compares them with the last list. New pairs become
// enter or collision events, ended trigger pairs become exit events, and lasting pairs stay
// silent. The events are only queued here.
void PhysicsSystem::Impl::Gather() {
  std::map<PairKey, Touch> now;
  const int n = dispatcher->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      Entry* a = EntryOf(m->getBody0(), p.m_index0);
      Entry* b = EntryOf(m->getBody1(), p.m_index1);
      if (!a || !b || a == b) continue;
      bool trigger = a->trigger || b->trigger;
      // A solid overlap deeper than 0.001 tells the controller's next move to push itself free
      // first.
      if (!trigger && p.getDistance() < -1e-3f) {
        if (a->controller) a->pushed = true;
        if (b->controller) b->pushed = true;
      }
      // Triggers need a real overlap, while solid colliders count as touching within a small
      // distance. A pair with no point close enough gets no record.
      if (p.getDistance() > (trigger ? 0.0f : kTouchDistance)) continue;
      // The lower number goes first, so a pair has one key whichever way round Bullet lists it.
      bool aFirst = a->seq < b->seq;
      Touch& t = now[aFirst ? PairKey{a->seq, b->seq} : PairKey{b->seq, a->seq}];
      t.trigger = trigger;
      // At most four points are kept for a solid pair, and none for a trigger.
      if (trigger || t.contacts.size() >= 4) continue;
      // The normal on body 1 points toward body 0.
      Vec3 normal = FromBt(p.m_normalWorldOnB);
      // The midpoint between the two surfaces. The normal stored with it points toward the first
      // collider of the key, whichever body Bullet put first.
      Vec3 point = (FromBt(p.getPositionWorldOnA()) + FromBt(p.getPositionWorldOnB())) * 0.5f;
      t.contacts.push_back({point, aFirst ? normal : -normal, p.getDistance()});
    }
  }
  auto was = pairs.begin();
  auto is = now.begin();
  auto zoneFirst = [&](const PairKey& k) {
    // Both numbers are sure to be known, since a collider's pairs are removed together with it.
    // When both sides are triggers, the one registered earlier is the zone.
    Entry* first = bySeq.at(k.first);
    return first->trigger;
  };
  auto enter = [&](const PairKey& k, const Touch& t) {
    if (t.trigger) {
      bool first = zoneFirst(k);
      events.push_back({Event::Kind::TriggerEnter, first ? k.first : k.second, first ? k.second : k.first, {}});
    } else {
      events.push_back({Event::Kind::Collision, k.first, k.second, t.contacts});
    }
  };
  auto leave = [&](const PairKey& k, bool trigger) {
    if (!trigger) return;
    bool first = zoneFirst(k);
    events.push_back({Event::Kind::TriggerExit, first ? k.first : k.second, first ? k.second : k.first, {}});
  };
  while (was != pairs.end() || is != now.end()) {
    // Both maps are sorted by key, so one walk finds the differences. With old pairs (1,2) and
    // (1,5) and new pairs (1,5) and (3,4), it leaves (1,2), passes over (1,5) and enters (3,4).
    if (is == now.end() || (was != pairs.end() && was->first < is->first)) {
      leave(was->first, was->second);
      ++was;
    } else if (was == pairs.end() || is->first < was->first) {
      enter(is->first, is->second);
      ++is;
    } else {
      // A collider that became a trigger, or stopped being one, while touching ends the old kind
      // of contact and starts the new.
      if (was->second != is->second.trigger) {
        leave(was->first, was->second);
        enter(is->first, is->second);
      }
      ++was;
      ++is;
    }
  }
  pairs.clear();
  // The keys come sorted, so hinting at the end makes each insertion cheap.
  for (auto& [k, t] : now) pairs.emplace_hint(pairs.end(), k, t.trigger);
}

void PhysicsSystem::Impl::Deliver() {
  // Taken out of the member first, because a hook can cause the queue to be cleared or added to
  // while this loop runs.
  auto pending = std::move(events);
  events.clear();
  for (const Event& ev : pending) {
    // A hook earlier in the list may have taken either collider out of the world.
    auto a = bySeq.find(ev.a);
    auto b = bySeq.find(ev.b);
    if (a == bySeq.end() || b == bySeq.end()) continue;
    Collider& ca = *a->second->collider;
    Collider& cb = *b->second->collider;
    switch (ev.kind) {
      case Event::Kind::TriggerEnter: DispatchTrigger(ca, cb, true); break;
      case Event::Kind::TriggerExit: DispatchTrigger(ca, cb, false); break;
      case Event::Kind::Collision: DispatchCollision(ca, cb, ev.contacts); break;
    }
  }
}

Vec3 PhysicsSystem::Impl::VelocityOf(const Collider& c) const {
  // A controller has no simulated velocity; it reports what its last move covered.
  if (c.ShapeKind() == Collider::Shape::Controller) return static_cast<const CharacterController&>(c).Velocity();
  if (Rigidbody* rb = c.AttachedRigidbody()) return rb->velocity;
  return Vec3(0);
}

// The behaviours of the collider's object and of its body's object, when that is another,
// whether or not they are enabled (so that a hook can enable one), on active objects only.
template <class Fn>
void PhysicsSystem::Impl::DeliverTo(Collider& c, const char* op, Fn fn) {
  std::vector<GameObject*> targets{&c.Owner()};
  if (Rigidbody* rb = c.AttachedRigidbody(); rb && &rb->Owner() != &c.Owner()) targets.push_back(&rb->Owner());
  for (GameObject* go : targets) {
    if (go->IsDestroying() || !go->ActiveInHierarchy()) continue;
    // Handles are gathered before the first call, because a hook can add or remove components and
    // change the list being walked.
    std::vector<Handle> receivers;
    for (auto& comp : go->Components())
      if (dynamic_cast<Behaviour*>(comp.get()) && !dynamic_cast<Collider*>(comp.get()))
        receivers.push_back(comp->GetHandle());
    for (Handle h : receivers) {
      auto* b = dynamic_cast<Behaviour*>(ObjectTable::Resolve(h));
      // Checked again before each call, as an earlier hook may have started destroying the
      // behaviour or switched the object off.
      if (!b || b->IsDestroying() || !go->ActiveInHierarchy()) continue;
      world.Guard(*b, op, [&] { fn(*b); });
    }
  }
}

void PhysicsSystem::Impl::DispatchTrigger(Collider& zone, Collider& other, bool enter) {
  // The hooks can destroy either collider, so the plain references are not relied on once the
  // first one has run.
  Ref<Collider> zoneRef(zone), otherRef(other);
  const char* op = enter ? "OnTriggerEntry" : "OnTriggerExit";
  DeliverTo(zone, op, [&](Behaviour& b) {
    if (Collider* o = otherRef.Get()) enter ? b.OnTriggerEntry(*o) : b.OnTriggerExit(*o);
  });
  // The other side is told only while both colliders still exist.
  if (!otherRef.IsAlive() || !zoneRef.IsAlive()) return;
  DeliverTo(other, op, [&](Behaviour& b) {
    if (Collider* z = zoneRef.Get()) enter ? b.OnTriggerEntry(*z) : b.OnTriggerExit(*z);
  });
}

void PhysicsSystem::Impl::DispatchCollision(Collider& a, Collider& b, const std::vector<Contact>& contacts) {
  Ref<Collider> aRef(a), bRef(b);
  auto record = [&](Collider& self, Collider& other, bool flip) {
    Collision c;
    c.collider = other;
    c.ownCollider = self;
    c.gameObject = &other.Owner();
    c.rigidbody = other.AttachedRigidbody();
    // Seen from the receiver: if a moves at 2 and b at -3 along one axis, a is told -5 and b is
    // told 5.
    c.relativeVelocity = VelocityOf(other) - VelocityOf(self);
    // The stored normals point toward the first collider; flipping them for the second makes them
    // point toward the receiver in both cases.
    for (const Contact& k : contacts) c.contacts.push_back({k.point, flip ? -k.normal : k.normal, k.separation});
    return c;
  };
  Collision forA = record(a, b, false);
  DeliverTo(a, "OnCollision", [&](Behaviour& beh) { beh.OnCollision(forA); });
  if (!aRef.IsAlive() || !bRef.IsAlive()) return;
  // Made after the first side's hooks, so velocities they changed show up in it.
  Collision forB = record(b, a, true);
  DeliverTo(b, "OnCollision", [&](Behaviour& beh) { beh.OnCollision(forB); });
}

void PhysicsSystem::DispatchTriggerEntry(Collider& zone, Collider& other) { impl_->DispatchTrigger(zone, other, true); }
void PhysicsSystem::DispatchTriggerExit(Collider& zone, Collider& other) { impl_->DispatchTrigger(zone, other, false); }
// Raised by hand, a collision carries no contact points.
void PhysicsSystem::DispatchCollision(Collider& a, Collider& b) { impl_->DispatchCollision(a, b, {}); }

// ---- Debug view ----------------------------------------------------------------------------

namespace {
class LineCollector final : public btIDebugDraw {
 public:
  std::vector<DebugLine>* out = nullptr;
  Color color;
  // Bullet's own colour is ignored in favour of the one set for the collider being drawn.
  void drawLine(const btVector3& from, const btVector3& to, const btVector3&) override {
    out->push_back({FromBt(from), FromBt(to), color});
  }
  void drawContactPoint(const btVector3&, const btVector3&, btScalar, int, const btVector3&) override {}
  void reportErrorWarning(const char* warning) override { Log::Diagnostic(std::string("physics: ") + warning); }
  void draw3dText(const btVector3&, const char*) override {}
  void setDebugMode(int) override {}
  int getDebugMode() const override { return DBG_DrawWireframe; }
};
}  // namespace

void PhysicsSystem::CollectDebugLines(std::vector<DebugLine>& out) {
  Impl& m = *impl_;
  m.SyncIfDirty();
  LineCollector drawer;
  drawer.out = &out;
  // The drawer lives on this stack frame, so the world must let go of it before the function
  // returns.
  m.dynamics->setDebugDrawer(&drawer);
  for (auto& e : m.entries) {
    if (!e->built || !e->shape.shape) continue;
    // The first match decides: a trigger is shown as one even when it moves with a body.
    drawer.color = e->trigger      ? debugview::kTrigger.color
                   : e->controller ? debugview::kCharacter.color
                   : e->body       ? debugview::kBody.color
                                   : debugview::kStatic.color;
    m.dynamics->debugDrawObject(m.WorldPoseOf(*e), e->shape.shape.get(), btVector3(1, 1, 1));
  }
  m.dynamics->setDebugDrawer(nullptr);
}

}  // namespace rw
