#pragma once
// The sky that cameras clearing to the skybox show: a blend from the zenith colour through the
// horizon colour to the nadir colour. Whoever owns the sky of a scene sets it; the front end
// reads it every frame.
#include "platform/Math.h"

namespace rw {

struct SkyColors {
  Color top{0.22f, 0.42f, 0.75f, 1};
  Color horizon{0.70f, 0.80f, 0.90f, 1};
  Color bottom{0.30f, 0.30f, 0.32f, 1};
  bool operator==(const SkyColors&) const = default;
};

class RenderSky {
 public:
  static const SkyColors& Current() { return current_; }
  static void Set(const SkyColors& sky) { current_ = sky; }
  // Back to the default daylight sky.
  static void Reset() { current_ = SkyColors{}; }

 private:
  static inline SkyColors current_{};
};

}  // namespace rw
