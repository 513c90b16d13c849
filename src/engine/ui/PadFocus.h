#pragma once
// Where a pad's d-pad moves a focus among buttons, in GUI space (y down).
#include <vector>

#include "engine/input/InputState.h"
#include "platform/Math.h"

namespace rw {

// The d-pad's direction that went down in this frame (GUI space), or zero.
Vec2 PadFocusDirection(const InputState& input);
// From the focused rectangle to the nearest one whose centre lies that way (within a cone),
// sideways distance counting twice; with none focused (from < 0), the first in reading order. -1 when nothing
// lies that way.
int PadFocusStep(const std::vector<Rect>& rects, int from, Vec2 direction);

}  // namespace rw
