#pragma once
// Routes presses to the retained UI: a release over the button a press began on clicks it,
// a press on a slider or scroll bar drags its value, and a press that moves more than a few
// pixels inside a scroll view drags its content instead of clicking. A press that begins over
// the UI (a retained element that takes the pointer, or a GUI-pass button, which lies over
// everything) is claimed for the UI; one that ends over it is marked, so it is no tap.
#include <map>

#include "engine/input/InputState.h"
#include "engine/ui/GuiSystem.h"
#include "engine/ui/UiTree.h"
#include "platform/UI.h"

namespace rw {

class UiPointer {
 public:
  // Frame step 5.
  void Step(InputState& input, const GuiSystem& gui);
  // Before drawing: scroll views move on, sliders and bars place their fill and handle.
  void Layout(float unscaledDelta);
  // Forgets the presses under way (a new scene).
  void Reset() {
    presses_.clear();
    focus_.Reset();
  }

  // Pixels a press may move before it drags a scroll view.
  static constexpr float kDragThreshold = 10;
  // Clicks the screen's back button (Button::back); the key then reads as not pressed.
  static constexpr const char* kBackKey = "Escape";
  static constexpr const char* kBackButton = "Cancel";

 private:
  struct Press {
    Ref<Selectable> pressed;
    Ref<ScrollView> scroll;
    Vec2 start{0, 0};
    bool scrolling = false;
  };
  void PressBack(InputState& input, const std::vector<UiTree::Entry>& order);
  // The d-pad's focus over the shown buttons, and A on it; the GUI pass's buttons come first.
  void Navigate(InputState& input, const std::vector<UiTree::Entry>& order, const GuiSystem& gui);
  void Begin(const InputState::Pointer& p, Press& press);
  void Hold(const InputState::Pointer& p, Press& press);
  void Release(const InputState::Pointer& p, Press& press);
  std::map<int, Press> presses_;
  Ref<Button> focus_;
};

}  // namespace rw
