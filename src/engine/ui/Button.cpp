/*
 * Picks a control's colour and runs a button's click: the onClick calls first, then the listeners
 * added from code, in the order they were added.
 */
#include <algorithm>

#include "engine/core/World.h"
#include "platform/UI.h"

namespace rw {

Color Selectable::StateColor() const {
  // The order of the tests is the priority: disabled beats pressed, and pressed beats hovered.
  if (!interactable) return disabledColor;
  if (pressed_) return pressedColor;
  if (hovered_) return highlightedColor;
  return normalColor;
}

void Selectable::OnDisable() {
  pressed_ = false;
  hovered_ = false;
}

void Button::OnCreate() { CheckUiCalls(onClick, *this, "onClick"); }

bool Button::Click() {
  if (!IsUsable()) return false;
  InvokeUiCalls(onClick, *this, "onClick");
  // Iterates over a copy so a listener may add or remove listeners; the change takes effect at the
  // next click.
  auto listeners = listeners_;
  for (auto& [id, fn] : listeners) {
    if (World* w = World::CurrentOrNull())
      w->Guard(*this, "onClick listener", fn);
    else
      fn();
  }
  return true;
}

int Button::AddListener(std::function<void()> fn) {
  int id = nextListener_++;
  listeners_.emplace_back(id, std::move(fn));
  return id;
}

void Button::RemoveListener(int id) {
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [id](auto& l) { return l.first == id; }),
                   listeners_.end());
}

}  // namespace rw
