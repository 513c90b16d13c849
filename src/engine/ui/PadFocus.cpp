#include "engine/ui/PadFocus.h"

#include <cmath>
#include <limits>

namespace rw {

namespace {
Vec2 Centre(const Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }
}  // namespace

Vec2 PadFocusDirection(const InputState& input) {
  if (input.PadButtonDown(PadButton::DpadUp)) return {0, -1};
  if (input.PadButtonDown(PadButton::DpadDown)) return {0, 1};
  if (input.PadButtonDown(PadButton::DpadLeft)) return {-1, 0};
  if (input.PadButtonDown(PadButton::DpadRight)) return {1, 0};
  return {0, 0};
}

int PadFocusStep(const std::vector<Rect>& rects, int from, Vec2 direction) {
  int best = -1;
  float bestScore = std::numeric_limits<float>::max();
  if (from < 0 || from >= static_cast<int>(rects.size())) {
    // Rows a little apart still read as one row.
    for (int i = 0; i < static_cast<int>(rects.size()); ++i) {
      const Vec2 c = Centre(rects[i]);
      const float score = std::round(c.y / 24) * 100000 + c.x;
      if (score < bestScore) bestScore = score, best = i;
    }
    return best;
  }
  const Vec2 at = Centre(rects[from]);
  for (int i = 0; i < static_cast<int>(rects.size()); ++i) {
    if (i == from) continue;
    const Vec2 d = Centre(rects[i]) - at;
    const float along = d.x * direction.x + d.y * direction.y;
    const float sideways = std::abs(d.x * direction.y - d.y * direction.x);
    // Within a wide cone that way: a button a few pixels lower in the same row is not below.
    if (along < 1 || along < sideways / 2) continue;
    const float score = along + 2 * sideways;
    if (score < bestScore) bestScore = score, best = i;
  }
  return best;
}

}  // namespace rw
