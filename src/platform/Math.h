#pragma once
// Vectors, rotations and colours of the game: glm underneath, y is up, units are metres.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace rw {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

// A screen or GUI rectangle: x, y of its corner and its size.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  bool operator==(const Rect&) const = default;
};

namespace math {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

inline Vec3 Up() { return {0, 1, 0}; }
inline Vec3 Forward() { return {0, 0, 1}; }
inline Vec3 Right() { return {1, 0, 0}; }

// Rotation from Euler degrees, applied z, then x, then y (roll, pitch, yaw).
Quat FromEuler(Vec3 degrees);
// Euler degrees of a rotation, each in [0, 360).
Vec3 ToEuler(Quat q);
Quat AngleAxis(float degrees, Vec3 axis);
// Rotation that looks along forward with up as near as possible to upwards.
Quat LookRotation(Vec3 forward, Vec3 up = {0, 1, 0});
// Normalised linear interpolation of rotations, t held in 0..1.
Quat Lerp(Quat a, Quat b, float t);
Quat Slerp(Quat a, Quat b, float t);
float Clamp01(float v);
float Lerp(float a, float b, float t);
Vec3 Lerp(Vec3 a, Vec3 b, float t);
Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep);
float Distance(Vec3 a, Vec3 b);

}  // namespace math
}  // namespace rw
