/*
 * Rotation and interpolation helpers that take angles in degrees, for a space with right on +X, up
 * on +Y and forward on +Z. Euler angles apply roll about z first, then pitch about x, then yaw
 * about y, and ToEuler undoes that same order. An axis or direction of no length gives the
 * identity rotation.
 */
#include "platform/Math.h"

#include <algorithm>
#include <cmath>

#include <glm/gtx/quaternion.hpp>

namespace rw::math {

Quat FromEuler(Vec3 d) {
  Quat qy = glm::angleAxis(d.y * kDegToRad, Vec3(0, 1, 0));
  Quat qx = glm::angleAxis(d.x * kDegToRad, Vec3(1, 0, 0));
  Quat qz = glm::angleAxis(d.z * kDegToRad, Vec3(0, 0, 1));
  return glm::normalize(qy * qx * qz);
}

static float Wrap360(float a) {
  if (!std::isfinite(a)) return 0;
  a = std::fmod(a, 360.0f);
  if (a < 0) a += 360.0f;
  // -90 becomes 270, while 359.99995, a rounding error short of a full turn, reads as 0.
  if (a >= 360.0f - 1e-4f) a = 0;
  return a;
}

Vec3 ToEuler(Quat q) {
  // Inverse of FromEuler's y * x * z order.
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // m[col][row]; forward = m[2], up = m[1], right = m[0]
  float sx = -m[2][1];
  // Rounding can push the sine just past 1, where asin gives NaN.
  sx = std::clamp(sx, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  // Near 90 degrees of pitch either way, both pairs of atan2 arguments shrink towards 0 and their
  // angles lose meaning.
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Looking straight up or down: fold the roll into the yaw.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {Wrap360(x * kRadToDeg), Wrap360(y * kRadToDeg), Wrap360(z * kRadToDeg)};
}

Quat AngleAxis(float degrees, Vec3 axis) {
  float len = glm::length(axis);
  if (len < 1e-9f || !std::isfinite(len)) return Quat(1, 0, 0, 0);
  return glm::angleAxis(degrees * kDegToRad, axis / len);
}

Quat LookRotation(Vec3 forward, Vec3 up) {
  float len = glm::length(forward);
  if (len < 1e-9f || !std::isfinite(len)) return Quat(1, 0, 0, 0);
  Vec3 f = forward / len;
  Vec3 r = glm::cross(up, f);
  // With up parallel to forward the first cross product is 0. Looking straight up, cross((0,0,-1),
  // (0,1,0)) gives (1,0,0), so right stays on +X; straight down gives the same.
  if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(0, 0, 1) * (f.y > 0 ? -1.0f : 1.0f), f);
  if (glm::length(r) < 1e-6f) r = Vec3(1, 0, 0);
  r = glm::normalize(r);
  Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

// std::clamp would let NaN through, so it is caught first.
float Clamp01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

Quat Lerp(Quat a, Quat b, float t) {
  t = Clamp01(t);
  // q and -q are the same rotation; flipping one makes the blend take the shorter way.
  if (glm::dot(a, b) < 0) b = -b;
  Quat q(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
  return glm::normalize(q);
}

Quat Slerp(Quat a, Quat b, float t) { return glm::slerp(a, b, Clamp01(t)); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * Clamp01(t); }

Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep) {
  Vec3 d = to - from;
  float len = glm::length(d);
  // Returning `to` itself prevents overshoot, and the second test keeps the division away from 0.
  // A distance of 10 with a step of 3 moves 3.
  if (len <= maxStep || len < 1e-9f) return to;
  return from + d / len * maxStep;
}

float Distance(Vec3 a, Vec3 b) { return glm::length(a - b); }

}  // namespace rw::math
