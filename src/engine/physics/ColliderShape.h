#pragma once
// Bullet shapes for the engine's colliders, and their triangles in world space (for the
// navigation bake and the debug view).
#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "platform/Physics.h"

namespace rw {

inline btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

struct ColliderShape {
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleMesh> mesh;  // the triangles a mesh shape refers to
  Vec3 offset{0, 0, 0};                  // the shape's centre in the object's frame, scaled
  bool concave = false;
  bool upright = false;   // ignores the object's rotation (controllers)
  bool unrotated = false; // ignores rotation and scale (terrains)

  // Builds the shape for the collider at the object's lossy scale. With convexOnly a concave
  // mesh becomes its convex hull (bodies that move).
  static ColliderShape Build(const Collider& c, Vec3 scale, bool convexOnly);
  // The pose of the shape in the world for an object at position and rotation.
  btTransform Pose(Vec3 position, Quat rotation) const;
  // Whether a world point lies inside the shape at that pose (primitive shapes only).
  bool Contains(const btTransform& pose, const btVector3& point) const;
};

// Appends a primitive's triangles (as the renderer draws it) in its own space.
void AppendPrimitive(MeshPrimitive primitive, std::vector<Vec3>& verts, std::vector<int>& tris);

// The collider's surface as world triangles, from its object's current transform.
void AppendWorldTriangles(const Collider& c, std::vector<Vec3>& verts, std::vector<int>& tris);

}  // namespace rw
