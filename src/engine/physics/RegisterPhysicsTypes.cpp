#include "engine/physics/RegisterPhysicsTypes.h"

#include "platform/Physics.h"
#include "platform/Render.h"

namespace rw {

struct CharacterControllerFields {
  static void Register(Registry& r) {
    r.Add<CharacterController, Collider>("CharacterController")
        .Field("center", &CharacterController::center)
        .Field("radius", &CharacterController::radius)
        .Field("height", &CharacterController::height)
        .Field("stepOffset", &CharacterController::stepOffset)
        .Field("slopeLimit", &CharacterController::slopeLimit)
        .Field("minMoveDistance", &CharacterController::minMoveDistance)
        .Private("isGrounded", &CharacterController::isGrounded_)
        .Private("collisionFlags", &CharacterController::collisionFlags_)
        .Private("velocity", &CharacterController::velocity_);
  }
};

void RegisterNavigationTypes(Registry& r);

void RegisterPhysicsTypes(Registry& r) {
  r.Add<Collider, Behaviour>("Collider").Field("isTrigger", &Collider::isTrigger);
  r.Add<BoxCollider, Collider>("BoxCollider").Field("center", &BoxCollider::center).Field("size", &BoxCollider::size);
  r.Add<SphereCollider, Collider>("SphereCollider")
      .Field("center", &SphereCollider::center)
      .Field("radius", &SphereCollider::radius);
  r.Add<CapsuleCollider, Collider>("CapsuleCollider")
      .Field("center", &CapsuleCollider::center)
      .Field("radius", &CapsuleCollider::radius)
      .Field("height", &CapsuleCollider::height)
      .Field("direction", &CapsuleCollider::direction);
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
  r.Add<Rigidbody>("Rigidbody")
      .Field("mass", &Rigidbody::mass)
      .Field("drag", &Rigidbody::drag)
      .Field("angularDrag", &Rigidbody::angularDrag)
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("freezeRotation", &Rigidbody::freezeRotation)
      .Field("velocity", &Rigidbody::velocity)
      .Field("angularVelocity", &Rigidbody::angularVelocity);
  r.AddEnum<Joint::Kind>("JointKind", {{"Point", 0}, {"Hinge", 1}, {"ConeTwist", 2}});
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
