#pragma once
// Routes presses to the retained UI: a release over the button a press began on clicks it,
// a press on a slider or scroll bar drags its value, and a press that moves more than a few
// pixels inside a scroll view drags its content instead of clicking.
#include <map>

#include "engine/input/InputState.h"
#include "platform/UI.h"

namespace rw {

class UiPointer {
 public:
  // Frame step 5.
  void Step(const InputState& input);
  // Before drawing: scroll views move on, sliders and bars place their fill and handle.
  void Layout(float unscaledDelta);
  // Forgets the presses under way (a new scene).
  void Reset() { presses_.clear(); }

  // Pixels a press may move before it drags a scroll view.
  static constexpr float kDragThreshold = 10;

 private:
  struct Press {
    Ref<Selectable> pressed;
    Ref<ScrollView> scroll;
    Vec2 start{0, 0};
    bool scrolling = false;
  };
  void Begin(const InputState::Pointer& p, Press& press);
  void Hold(const InputState::Pointer& p, Press& press);
  void Release(const InputState::Pointer& p, Press& press);
  std::map<int, Press> presses_;
};

}  // namespace rw
