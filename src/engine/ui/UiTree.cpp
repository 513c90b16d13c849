/*
 * Flattens the active canvases into one back-to-front list and finds what lies under a point by
 * reading it from the end. DrawOrder collects the root canvases and Walk appends their elements;
 * HitTest searches a list its caller already has. Entries are raw pointers, so a list must not
 * outlive the objects it names.
 */
#include "engine/ui/UiTree.h"

#include <algorithm>

#include "platform/Objects.h"

namespace rw {

namespace {

void Walk(GameObject& go, Canvas* root, std::vector<UiTree::Entry>& out) {
  if (!go.ActiveInHierarchy()) return;
  // A disabled canvas hides its whole subtree, nested canvases included.
  for (Canvas* c : go.GetComponents<Canvas>())
    if (!c->Enabled()) return;
  for (auto& c : go.Components()) {
    if (c->IsDestroying()) continue;
    if (dynamic_cast<Graphic*>(c.get()) || dynamic_cast<Selectable*>(c.get())) out.push_back({c.get(), root});
  }
  for (Transform* child : go.GetTransform().Children()) Walk(child->Owner(), root, out);
}

// A canvas above counts even when disabled, so a nested canvas never becomes a root of its own.
bool IsRoot(const Canvas& c) {
  for (Transform* t = c.GetTransform().Parent(); t; t = t->Parent())
    if (t->Owner().GetComponent<Canvas>()) return false;
  return true;
}

}  // namespace

std::vector<UiTree::Entry> UiTree::DrawOrder() {
  std::vector<Canvas*> roots;
  for (Canvas* c : FindObjectsOfType<Canvas>())
    if (c->IsActiveAndEnabled() && IsRoot(*c)) roots.push_back(c);
  std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  std::vector<Entry> out;
  for (Canvas* c : roots) Walk(c->Owner(), c, out);
  return out;
}

Component* UiTree::HitTest(Vec2 point, const std::vector<Entry>& order) {
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    Component* e = it->element;
    auto* rt = e->GetComponent<RectTransform>();
    if (!rt) continue;
    if (auto* g = dynamic_cast<Graphic*>(e)) {
      // A graphic passed over here lets the point through to whatever was drawn before it.
      if (!g->raycastTarget || !g->IsShown()) continue;
    } else if (auto* s = dynamic_cast<Selectable*>(e)) {
      if (!s->IsShown()) continue;
    }
    Rect r = rt->ScreenRect();
    // Edges count as inside, so that a press on the border of a button reaches it.
    if (point.x >= r.x && point.x <= r.x + r.width && point.y >= r.y && point.y <= r.y + r.height) return e;
  }
  return nullptr;
}

}  // namespace rw
