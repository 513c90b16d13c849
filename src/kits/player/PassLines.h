#pragma once
// For a pass that visits many objects in the same order every frame and is bound by memory:
// each turn notes where its reads went, so that next frame the turn a few places before it can
// ask for those lines early. Addresses only, for cache hints: nothing is read through them, so
// a stale entry costs a wasted fetch at worst.
#include <cstddef>
#include <vector>

#include "platform/Time.h"

namespace rw {

template <class Lines>
class PassLines {
 public:
  // This call's entry for the frame, cleared, with next set to the entry the turn `ahead`
  // places later left last frame (null when there is none). Both hold until the next call.
  Lines& Turn(std::size_t ahead, const Lines*& next) {
    const long long frame = Time::FrameCount();
    if (frame != frame_) {
      frame_ = frame;
      turn_ = 0;
    }
    const std::size_t turn = turn_++;
    if (turn >= lines_.size()) lines_.resize(turn + 1);
    next = turn + ahead < lines_.size() ? &lines_[turn + ahead] : nullptr;
    lines_[turn] = {};
    return lines_[turn];
  }

 private:
  std::vector<Lines> lines_;
  long long frame_ = -1;
  std::size_t turn_ = 0;
};

}  // namespace rw
