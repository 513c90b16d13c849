#include "engine/anim/AnimDetail.h"

#include <algorithm>
#include <cmath>

#include "platform/Animation.h"
#include "platform/Objects.h"
#include "platform/Render.h"
#include "platform/Transform.h"

namespace rw {

AnimDetail::View AnimDetail::ViewOf(const glm::mat4& m, Vec3 eye) {
  View v;
  v.eye = eye;
  // Rows of the matrix, added and taken away, give the six planes of the clip volume.
  const glm::vec4 row[4] = {{m[0][0], m[1][0], m[2][0], m[3][0]},
                            {m[0][1], m[1][1], m[2][1], m[3][1]},
                            {m[0][2], m[1][2], m[2][2], m[3][2]},
                            {m[0][3], m[1][3], m[2][3], m[3][3]}};
  for (int i = 0; i < 3; ++i) {
    v.planes[2 * i] = row[3] + row[i];
    v.planes[2 * i + 1] = row[3] - row[i];
  }
  for (glm::vec4& p : v.planes) {
    const float len = glm::length(Vec3(p));
    if (len > 0) p /= len;
  }
  return v;
}

AnimDetail AnimDetail::FromCameras(long long frame) {
  AnimDetail d;
  d.frame_ = frame;
  for (Camera* c : FindLiveObjectsOfType<Camera>()) {
    if (!c->IsActiveAndEnabled()) continue;
    d.views_.push_back(ViewOf(c->ProjectionMatrix() * c->ViewMatrix(), c->GetTransform().Position()));
  }
  return d;
}

bool AnimDetail::Full(Vec3 at, std::uint32_t phase) const {
  if (views_.empty()) return true;
  float nearest = INFINITY;
  for (const View& v : views_) {
    bool inside = true;
    for (const glm::vec4& p : v.planes)
      if (glm::dot(Vec3(p), at) + p.w < -kModelRadius) {
        inside = false;
        break;
      }
    if (inside) nearest = std::min(nearest, glm::length(at - v.eye));
  }
  if (!std::isfinite(nearest)) return false;
  if (nearest <= kNear) return true;
  const long long every = nearest <= kFar ? 2 : 4;
  return (frame_ + phase) % every == 0;
}

bool AnimDetail::Full(const Animation& a) const {
  if (views_.empty()) return true;
  return Full(Where(a.GetTransform()), a.phase_);
}

Vec3 AnimDetail::Where(const Transform& model) {
  // A model at its parent's origin under a root stands exactly where that root does (the
  // world matrix adds only zeros to the root's position): no world pose worked out for it.
  const Transform* root = model.Parent();
  if (root && !root->Parent() && model.LocalPosition() == Vec3(0, 0, 0)) {
    // Zeros stay zeros only through finite columns: a turn of modest parts (a unit one has parts
    // of 1 at most) and a scale far from overflow keep them so; NaN fails both tests.
    const Quat r = root->LocalRotation();
    const Vec3 s = root->LocalScale();
    const auto small = [](float x, float limit) { return std::abs(x) <= limit; };
    if (small(r.w, 2) && small(r.x, 2) && small(r.y, 2) && small(r.z, 2) && small(s.x, 1e18f) && small(s.y, 1e18f) &&
        small(s.z, 1e18f))
      return root->LocalPosition();
  }
  return model.Position();
}

}  // namespace rw
