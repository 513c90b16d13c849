#pragma once
// Clip lists alike in every value (the figures built from one template) share one copy of
// their elements, so that a frame of many figures reads a few clip lists rather than one each.
#include "platform/Animation.h"

namespace rw {

class ClipShare {
 public:
  // Gives clips the elements of a live list alike, or offers its own to the lists that follow.
  static void Intern(SharedList<AnimClip>& clips);
  // Alike to the bit: a pose sampled from one is the pose sampled from the other.
  static bool Same(const List<AnimClip>& a, const List<AnimClip>& b);
};

}  // namespace rw
