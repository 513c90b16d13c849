#pragma once
// The retained UI in drawing order: enabled root canvases by sorting order (then creation
// order), each walked depth first with children after their parents and in sibling order.
#include <vector>

#include "platform/UI.h"

namespace rw {

class UiTree {
 public:
  struct Entry {
    Component* element;  // a Graphic or a Selectable on an active object
    Canvas* canvas;      // the root canvas it draws on
  };
  static std::vector<Entry> DrawOrder();
  // The topmost element under a touch-space point that takes the pointer: a shown graphic
  // with raycastTarget, or a shown selectable's own rectangle. nullptr when none.
  static Component* HitTest(Vec2 point, const std::vector<Entry>& order);
};

}  // namespace rw
