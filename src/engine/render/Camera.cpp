/*
 * Converts between world and screen for a camera, and finds the world box of a renderer.
 * ViewMatrix and ProjectionMatrix are built afresh from the transform and fields on each call;
 * WorldToScreenPoint multiplies by them and ScreenPointToRay by their inverse. Both go through the
 * viewport, given as fractions of the screen.
 */
#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/Input.h"
#include "platform/Objects.h"
#include "platform/Render.h"

namespace rw {

Camera* Camera::Main() {
  for (Camera* c : FindLiveObjectsOfType<Camera>())
    if (c->IsActiveAndEnabled() && c->Owner().CompareTag("MainCamera")) return c;
  return nullptr;
}

float Camera::Aspect() const {
  float w = static_cast<float>(Screen::Width()) * viewport.width;
  float h = static_cast<float>(Screen::Height()) * viewport.height;
  return h > 0 && w > 0 ? w / h : 1.0f;
}

glm::mat4 Camera::ViewMatrix() const {
  const Transform& t = GetTransform();
  Vec3 r = t.Right(), u = t.Up(), f = t.Forward(), p = t.Position();
  // Eye space looks down -z with x right and y up; the left-handed world mirrors into it.
  glm::mat4 v(1.0f);
  v[0][0] = r.x;
  v[1][0] = r.y;
  v[2][0] = r.z;
  v[0][1] = u.x;
  v[1][1] = u.y;
  v[2][1] = u.z;
  v[0][2] = -f.x;
  v[1][2] = -f.y;
  v[2][2] = -f.z;
  // The translation cancels the camera's own position, so a point at p lands on the eye-space
  // origin.
  v[3][0] = -glm::dot(r, p);
  v[3][1] = -glm::dot(u, p);
  v[3][2] = glm::dot(f, p);
  return v;
}

glm::mat4 Camera::ProjectionMatrix() const {
  float nearPlane = std::max(nearClipPlane, 1e-4f);
  // Far stays beyond near, since equal planes would divide by zero in the projection.
  float farPlane = std::max(farClipPlane, nearPlane + 1e-3f);
  if (orthographic) {
    // orthographicSize is half the height: size 5 at aspect 2 shows 20 by 10 units.
    float h = orthographicSize, w = h * Aspect();
    return glm::ortho(-w, w, -h, h, nearPlane, farPlane);
  }
  float fov = std::clamp(fieldOfView, 1e-3f, 179.0f) * math::kDegToRad;
  return glm::perspective(fov, Aspect(), nearPlane, farPlane);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  glm::vec4 clip = ProjectionMatrix() * ViewMatrix() * glm::vec4(world, 1);
  const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
  float depth = glm::dot(GetTransform().Forward(), world - GetTransform().Position());
  if (clip.w == 0) return {0, 0, depth};
  Vec3 ndc = Vec3(clip) / clip.w;
  // With viewport x 0.5 and width 0.5 on a screen 800 wide, ndc.x 0 lands at (0.5 + 0.5 * 0.5) *
  // 800 = 600.
  return {(viewport.x + (ndc.x * 0.5f + 0.5f) * viewport.width) * w,
          (viewport.y + (ndc.y * 0.5f + 0.5f) * viewport.height) * h, depth};
}

ScreenRay Camera::ScreenPointToRay(Vec2 touchPoint) const {
  const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
  float nx = ((touchPoint.x / w - viewport.x) / viewport.width) * 2 - 1;
  float ny = ((touchPoint.y / h - viewport.y) / viewport.height) * 2 - 1;
  glm::mat4 inv = glm::inverse(ProjectionMatrix() * ViewMatrix());
  // Depths -1 and 1 stand for the near and far planes, so the ray starts on the near plane, not at
  // the camera.
  glm::vec4 a = inv * glm::vec4(nx, ny, -1, 1);
  glm::vec4 b = inv * glm::vec4(nx, ny, 1, 1);
  Vec3 nearPoint = Vec3(a) / a.w, farPoint = Vec3(b) / b.w;
  ScreenRay ray;
  ray.origin = nearPoint;
  Vec3 d = farPoint - nearPoint;
  float len = glm::length(d);
  ray.direction = len > 0 ? d / len : GetTransform().Forward();
  return ray;
}

Bounds Renderer::WorldBounds() const {
  if (mesh == MeshPrimitive::None) return {GetTransform().Position(), {0, 0, 0}};
  Bounds local = PrimitiveBounds(mesh);
  glm::mat4 m = GetTransform().LocalToWorld();
  Vec3 lo(1e30f), hi(-1e30f);
  for (int i = 0; i < 8; ++i) {
    // The bits of i pick the signs: 5 gives (+, -, +). All eight corners are needed because
    // rotation can make any of them the outermost.
    Vec3 corner = local.center + Vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1) * local.extents;
    Vec3 p = Vec3(m * glm::vec4(corner, 1));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

}  // namespace rw
