/*
 * Describes the physics components to the registry: each type with its base where one is named,
 * then its members under string names. Members that wrap their value are exposed as a getter and
 * setter pair, so a write goes through the wrapper's own assignment; plain members are bound by
 * member pointer. Collider is added before the types that name it as their base, and the joint
 * kinds before the joint that uses them. The navigation types follow at the end through their own
 * function.
 */
#include "engine/physics/RegisterPhysicsTypes.h"

#include "platform/Physics.h"
#include "platform/Render.h"

namespace rw {

// The last three entries are state of the controller rather than settings, and go in through
// Private instead of Field. Taking their member pointers needs access to those members, so moving
// this code elsewhere means giving the new place the same access.
struct CharacterControllerFields {
  static void Register(Registry& r) {
    r.Add<CharacterController, Collider>("CharacterController")
        .Property("center", [](const CharacterController& c) { return c.center.get(); }, [](CharacterController& c, Vec3 v) { c.center = v; })
        .Property("radius", [](const CharacterController& c) { return c.radius.get(); }, [](CharacterController& c, float v) { c.radius = v; })
        .Property("height", [](const CharacterController& c) { return c.height.get(); }, [](CharacterController& c, float v) { c.height = v; })
        .Field("stepOffset", &CharacterController::stepOffset)
        .Field("slopeLimit", &CharacterController::slopeLimit)
        .Field("minMoveDistance", &CharacterController::minMoveDistance)
        .Private("isGrounded", &CharacterController::isGrounded_)
        .Private("collisionFlags", &CharacterController::collisionFlags_)
        .Private("velocity", &CharacterController::velocity_);
  }
};

// Declared by hand here, so the signature must stay equal to the definition's or the link fails.
void RegisterNavigationTypes(Registry& r);

void RegisterPhysicsTypes(Registry& r) {
  // The get() call unwraps the stored value, and the setter assigns to the wrapper; the shape
  // settings below follow the same pattern.
  r.Add<Collider, Behaviour>("Collider").Property("isTrigger", [](const Collider& c) { return c.isTrigger.get(); }, [](Collider& c, bool v) { c.isTrigger = v; });
  r.Add<BoxCollider, Collider>("BoxCollider").Property("center", [](const BoxCollider& c) { return c.center.get(); }, [](BoxCollider& c, Vec3 v) { c.center = v; }).Property("size", [](const BoxCollider& c) { return c.size.get(); }, [](BoxCollider& c, Vec3 v) { c.size = v; });
  r.Add<SphereCollider, Collider>("SphereCollider")
      .Property("center", [](const SphereCollider& c) { return c.center.get(); }, [](SphereCollider& c, Vec3 v) { c.center = v; })
      .Property("radius", [](const SphereCollider& c) { return c.radius.get(); }, [](SphereCollider& c, float v) { c.radius = v; });
  r.Add<CapsuleCollider, Collider>("CapsuleCollider")
      .Property("center", [](const CapsuleCollider& c) { return c.center.get(); }, [](CapsuleCollider& c, Vec3 v) { c.center = v; })
      .Property("radius", [](const CapsuleCollider& c) { return c.radius.get(); }, [](CapsuleCollider& c, float v) { c.radius = v; })
      .Property("height", [](const CapsuleCollider& c) { return c.height.get(); }, [](CapsuleCollider& c, float v) { c.height = v; })
      .Property("direction", [](const CapsuleCollider& c) { return c.direction.get(); }, [](CapsuleCollider& c, int v) { c.direction = v; });
  // These are plain fields, so writing one raises no signal here. The physics system keeps meshes
  // and terrains in a separate list whose shape data it compares, instead of relying on a mark set
  // by the write.
  r.Add<MeshCollider, Collider>("MeshCollider")
      .Field("mesh", &MeshCollider::mesh)
      .Field("convex", &MeshCollider::convex)
      .Field("vertices", &MeshCollider::vertices)
      .Field("triangles", &MeshCollider::triangles);
  r.Add<Terrain, Collider>("Terrain")
      .Field("size", &Terrain::size)
      .Field("resolution", &Terrain::resolution)
      .Field("heights", &Terrain::heights)
      .Field("holes", &Terrain::holes);
  CharacterControllerFields::Register(r);
  // The forces and impulses that AddForce and AddTorque have gathered are not among the registered
  // fields; the two velocities are.
  r.Add<Rigidbody>("Rigidbody")
      .Field("mass", &Rigidbody::mass)
      .Field("drag", &Rigidbody::drag)
      .Field("angularDrag", &Rigidbody::angularDrag)
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("freezeRotation", &Rigidbody::freezeRotation)
      .Field("velocity", &Rigidbody::velocity)
      .Field("angularVelocity", &Rigidbody::angularVelocity);
  // The numbers are written out rather than taken from the enumerators, so a change to Joint::Kind
  // has to be repeated here.
  r.AddEnum<Joint::Kind>("JointKind", {{"Point", 0}, {"Hinge", 1}, {"ConeTwist", 2}});
  // The last entry, "connected", has a getter only, because it is worked out by Connected() and
  // has no stored value to set.
  r.Add<Joint>("Joint")
      .Field("kind", &Joint::kind)
      .Field("connectedBody", &Joint::connectedBody)
      .Field("anchor", &Joint::anchor)
      .Field("axis", &Joint::axis)
      .Field("lowLimit", &Joint::lowLimit)
      .Field("highLimit", &Joint::highLimit)
      .Field("swingLimit", &Joint::swingLimit)
      .Field("twistLimit", &Joint::twistLimit)
      .Field("enableCollision", &Joint::enableCollision)
      .Property("connected", [](const Joint& j) { return j.Connected(); });
  RegisterNavigationTypes(r);
}

}  // namespace rw
