#pragma once
// Samples keyframed clips and poses transforms from a weighted mix of them; shared by the
// legacy animation component and the animator.
#include <map>
#include <string>
#include <vector>

#include "platform/Animation.h"
#include "platform/Transform.h"

namespace rw {

class AnimSampler {
 public:
  struct Layer {
    const AnimClip* clip = nullptr;
    float time = 0;  // unwrapped
    WrapMode wrap = WrapMode::Once;
    float length = 0;
    float weight = 1;
  };
  using Bindings = AnimBindings;

  // Puts every curve's keys in time order (scene files may list them in any order).
  static void SortKeys(List<AnimClip>& clips);
  // The same, writing (and so taking elements of its own) only when some keys are out of order.
  static void SortKeys(SharedList<AnimClip>& clips);
  // The clip's length: its own when set, else the time of its last key.
  static float ClipLength(const AnimClip& clip);
  // The time within the clip that a state at `time` shows.
  static float WrapTime(float time, float length, WrapMode mode);
  // A curve's value at a time within the clip (linear between keys, held past the ends).
  static Vec3 Evaluate(const AnimCurve& curve, float time);
  // Which of the bound transforms a call poses.
  enum class Part { All, Colliders, Rest };
  // Poses the transforms under root. Where the weights add to less than 1 the pose mixes
  // with the transform's current value; curves whose path finds nothing are skipped.
  static void Apply(Transform& root, const std::vector<Layer>& layers, Bindings& bindings, Part part = Part::All);
};

}  // namespace rw
