/*
 * Turns colliders into Bullet shapes, and into plain world triangles for callers that need the
 * surface itself. Build bakes the object's scale into the shape and its offset, so Pose has only
 * position and rotation left to apply. Contains then tests a point against a shape at such a pose.
 * AppendWorldTriangles works from the collider directly and repeats the same rules for scale and
 * rotation, so a change to one path has to be made in the other.
 */
#include "engine/physics/ColliderShape.h"

#include <algorithm>
#include <cmath>

#include "platform/Render.h"

namespace rw {

namespace {

// Zero and negative sizes are raised to this too, so no dimension passed through Dim is
// degenerate.
constexpr float kMinExtent = 1e-4f;

// Sizes and offsets from scene data or behaviours, made safe for Bullet: a NaN or infinite
// size becomes the smallest extent, a broken offset none.
float Dim(float v) { return std::isfinite(v) ? std::max(v, kMinExtent) : kMinExtent; }
Vec3 Dim(Vec3 v) { return {Dim(v.x), Dim(v.y), Dim(v.z)}; }
// One broken component drops the whole vector, not just that axis.
Vec3 Offset(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) ? v : Vec3(0); }

// Sizes use the absolute scale because a mirrored object is still as large; offsets keep the sign,
// so that the centre moves to the mirrored side.
Vec3 AbsScale(Vec3 s) { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }

// Capsule dimensions in world units: radius, distance between the cap centres, axis.
struct CapsuleSize {
  float radius;
  float cylinder;
  int axis;
};

// The scale along the axis stretches the height and the larger of the other two stretches the
// radius. Radius 0.5, height 2, axis 1 and scale (2, 3, 1) give radius 1 and 6 - 2 * 1 = 4 between
// the cap centres. A height below the diameter leaves 0, which is a sphere.
CapsuleSize CapsuleOf(float radius, float height, int axis, Vec3 scale) {
  scale = AbsScale(scale);
  axis = std::clamp(axis, 0, 2);
  float along = scale[axis];
  float across = axis == 0 ? std::max(scale.y, scale.z) : axis == 1 ? std::max(scale.x, scale.z) : std::max(scale.x, scale.y);
  float r = Dim(radius * across);
  float h = std::max(0.0f, Dim(height * along) - 2 * r);
  return {r, h, axis};
}

// Bullet's capsule height is the distance between the cap centres, without the caps, so the
// cylinder length goes in unchanged. Axis 1 takes the default case, as Bullet's plain capsule
// stands along Y.
std::unique_ptr<btCollisionShape> MakeCapsule(CapsuleSize c) {
  switch (c.axis) {
    case 0: return std::make_unique<btCapsuleShapeX>(c.radius, c.cylinder);
    case 2: return std::make_unique<btCapsuleShapeZ>(c.radius, c.cylinder);
    default: return std::make_unique<btCapsuleShape>(c.radius, c.cylinder);
  }
}

void FillMeshShape(ColliderShape& out, const std::vector<Vec3>& verts, const std::vector<int>& tris, bool convex) {
  if (tris.size() < 3) {
    // An empty shape rather than null, so that a collider without triangles still has a shape to
    // use.
    out.shape = std::make_unique<btEmptyShape>();
    return;
  }
  if (convex) {
    auto hull = std::make_unique<btConvexHullShape>();
    // The false puts off the bounds update for each point; the single recalculation after the loop
    // replaces it and must not be dropped.
    for (const Vec3& v : verts) hull->addPoint(ToBt(v), false);
    hull->recalcLocalAabb();
    out.shape = std::move(hull);
    return;
  }
  out.mesh = std::make_unique<btTriangleMesh>(true, false);
  for (std::size_t i = 0; i + 2 < tris.size(); i += 3)
    out.mesh->addTriangle(ToBt(verts[tris[i]]), ToBt(verts[tris[i + 1]]), ToBt(verts[tris[i + 2]]), false);
  // The shape keeps only a pointer to the triangle mesh, so out.mesh has to live as long as the
  // shape does.
  out.shape = std::make_unique<btBvhTriangleMeshShape>(out.mesh.get(), true);
  out.concave = true;
}

// A capsule's surface in its own frame, for triangles of capsule-shaped colliders.
void CapsuleTriangles(CapsuleSize c, std::vector<Vec3>& verts, std::vector<int>& tris) {
  std::size_t first = verts.size();
  AppendPrimitive(MeshPrimitive::Capsule, verts, tris);
  // Starts at the first new vertex, so what the caller already had in verts is left alone.
  for (std::size_t i = first; i < verts.size(); ++i) {
    Vec3 v = verts[i];
    float side = v.y >= 0 ? 1.0f : -1.0f;
    // The primitive has radius 0.5 and cap centres at y = 0.5 and -0.5. Each half is moved to its
    // cap centre, scaled, then pushed out by half the cylinder. With radius 1 and cylinder 4 the
    // top at y = 1 becomes 0.5 * 2 + 2 = 3, and scaling the whole capsule evenly would distort the
    // caps instead.
    Vec3 p(v.x * 2 * c.radius, (v.y - side * 0.5f) * 2 * c.radius + side * c.cylinder * 0.5f, v.z * 2 * c.radius);
    if (c.axis == 0) p = Vec3(p.y, p.x, p.z);
    if (c.axis == 2) p = Vec3(p.x, p.z, p.y);
    verts[i] = p;
  }
}

}  // namespace

void AppendPrimitive(MeshPrimitive primitive, std::vector<Vec3>& verts, std::vector<int>& tris) {
  const MeshData& m = PrimitiveMesh(primitive);
  // Taken before the insert: the primitive's indices count from 0, so after 24 existing vertices
  // its index 3 has to become 27.
  const int base = static_cast<int>(verts.size());
  verts.insert(verts.end(), m.positions.begin(), m.positions.end());
  for (std::uint32_t i : m.indices) tris.push_back(base + static_cast<int>(i));
}

ColliderShape ColliderShape::Build(const Collider& c, Vec3 scale, bool convexOnly) {
  ColliderShape out;
  Vec3 s = AbsScale(scale);
  switch (c.ShapeKind()) {
    case Collider::Shape::Box: {
      auto& b = static_cast<const BoxCollider&>(c);
      // Bullet wants half extents: size (1, 2, 1) at scale (2, 1, -1) gives (1, 1, 0.5).
      out.shape = std::make_unique<btBoxShape>(ToBt(Dim(AbsScale(b.size.get() * scale) * 0.5f)));
      out.offset = Offset(b.center.get() * scale);
      break;
    }
    case Collider::Shape::Sphere: {
      auto& sp = static_cast<const SphereCollider&>(c);
      out.shape = std::make_unique<btSphereShape>(Dim(sp.radius.get() * std::max(s.x, std::max(s.y, s.z))));
      out.offset = Offset(sp.center.get() * scale);
      break;
    }
    case Collider::Shape::Capsule: {
      auto& cp = static_cast<const CapsuleCollider&>(c);
      out.shape = MakeCapsule(CapsuleOf(cp.radius.get(), cp.height.get(), cp.direction.get(), scale));
      out.offset = Offset(cp.center.get() * scale);
      break;
    }
    case Collider::Shape::Controller: {
      auto& cc = static_cast<const CharacterController&>(c);
      out.shape = MakeCapsule(CapsuleOf(cc.radius.get(), cc.height.get(), 1, scale));
      out.offset = Offset(cc.center.get() * scale);
      out.upright = true;
      break;
    }
    case Collider::Shape::Mesh: {
      auto& m = static_cast<const MeshCollider&>(c);
      std::vector<Vec3> verts;
      std::vector<int> tris;
      m.GetTriangles(verts, tris);
      // The signed scale is kept here, so a mirrored object gets mirrored vertices.
      for (Vec3& v : verts) v = Offset(v * scale);
      FillMeshShape(out, verts, tris, m.convex || convexOnly);
      break;
    }
    case Collider::Shape::Terrain: {
      std::vector<Vec3> verts;
      std::vector<int> tris;
      static_cast<const Terrain&>(c).GetTriangles(verts, tris);
      for (Vec3& v : verts) v = Offset(v);
      // Terrain passes false whatever convexOnly says, since a hull would fill in its valleys. Its
      // vertices are not scaled either.
      FillMeshShape(out, verts, tris, false);
      out.unrotated = true;
      break;
    }
  }
  return out;
}

btTransform ColliderShape::Pose(Vec3 position, Quat rotation) const {
  if (unrotated) return btTransform(btQuaternion::getIdentity(), ToBt(position));
  // The offset is already scaled and only needs turning. For an upright shape the turn still moves
  // the centre: offset (0, 1, 0) on an object turned 90 degrees about X lands at z + 1, with the
  // capsule still vertical.
  Vec3 origin = position + rotation * offset;
  return btTransform(upright ? btQuaternion::getIdentity() : ToBt(rotation), ToBt(origin));
}

bool ColliderShape::Contains(const btTransform& pose, const btVector3& point) const {
  if (!shape) return false;
  // Moving the point into the shape's frame lets each test below ignore the pose.
  btVector3 p = pose.invXform(point);
  switch (shape->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      btVector3 h = static_cast<const btBoxShape*>(shape.get())->getHalfExtentsWithMargin();
      return std::fabs(p.x()) <= h.x() && std::fabs(p.y()) <= h.y() && std::fabs(p.z()) <= h.z();
    }
    case SPHERE_SHAPE_PROXYTYPE:
      return p.length() <= static_cast<const btSphereShape*>(shape.get())->getRadius();
    case CAPSULE_SHAPE_PROXYTYPE: {
      auto* cap = static_cast<const btCapsuleShape*>(shape.get());
      int axis = cap->getUpAxis();
      float half = cap->getHalfHeight();
      // The nearest point of the capsule's core segment.
      btVector3 q(0, 0, 0);
      // With radius 0.5 and half 0.5, a point at 0.9 along the axis clamps to 0.5 and is 0.4 away,
      // so inside; one at 1.1 is 0.6 away, so outside.
      q[axis] = std::clamp(static_cast<float>(p[axis]), -half, half);
      return (p - q).length() <= cap->getRadius();
    }
    default: return false;
  }
}

void AppendWorldTriangles(const Collider& c, std::vector<Vec3>& verts, std::vector<int>& tris) {
  const Transform& t = c.GetTransform();
  const int base = static_cast<int>(verts.size());
  std::vector<Vec3> local;
  std::vector<int> localTris;
  Vec3 position = t.Position();
  Quat rotation = t.Rotation();
  Vec3 scale = t.LossyScale();
  // Captures by reference, so each case has to fill local and localTris before calling it. Call it
  // once per collider, as base is fixed at the start.
  auto emit = [&](auto&& toWorld) {
    for (const Vec3& v : local) verts.push_back(toWorld(v));
    for (int i : localTris) tris.push_back(base + i);
  };
  switch (c.ShapeKind()) {
    case Collider::Shape::Box: {
      auto& b = static_cast<const BoxCollider&>(c);
      AppendPrimitive(MeshPrimitive::Box, local, localTris);
      glm::mat4 m = t.LocalToWorld();
      // The full matrix is used, so a box keeps any shear that its parents' scales cause.
      emit([&](Vec3 v) { return Vec3(m * glm::vec4(b.center.get() + v * b.size.get(), 1)); });
      break;
    }
    case Collider::Shape::Sphere: {
      auto& sp = static_cast<const SphereCollider&>(c);
      AppendPrimitive(MeshPrimitive::Sphere, local, localTris);
      Vec3 s = AbsScale(scale);
      float r = sp.radius.get() * std::max(s.x, std::max(s.y, s.z));
      // The primitive sphere has radius 0.5, hence the factor 2 * r.
      emit([&](Vec3 v) { return position + rotation * (sp.center.get() * scale + v * (2 * r)); });
      break;
    }
    case Collider::Shape::Capsule: {
      auto& cp = static_cast<const CapsuleCollider&>(c);
      CapsuleTriangles(CapsuleOf(cp.radius.get(), cp.height.get(), cp.direction.get(), scale), local, localTris);
      emit([&](Vec3 v) { return position + rotation * (cp.center.get() * scale + v); });
      break;
    }
    case Collider::Shape::Controller: {
      auto& cc = static_cast<const CharacterController&>(c);
      CapsuleTriangles(CapsuleOf(cc.radius.get(), cc.height.get(), 1, scale), local, localTris);
      // Unlike the capsule above, v is added outside the rotation, which keeps the controller
      // upright.
      emit([&](Vec3 v) { return position + rotation * (cc.center.get() * scale) + v; });
      break;
    }
    case Collider::Shape::Mesh: {
      static_cast<const MeshCollider&>(c).GetTriangles(local, localTris);
      glm::mat4 m = t.LocalToWorld();
      emit([&](Vec3 v) { return Vec3(m * glm::vec4(v, 1)); });
      break;
    }
    case Collider::Shape::Terrain: {
      static_cast<const Terrain&>(c).GetTriangles(local, localTris);
      emit([&](Vec3 v) { return position + v; });
      break;
    }
  }
}

}  // namespace rw
