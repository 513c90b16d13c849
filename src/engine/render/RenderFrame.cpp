/*
 * Copies what is to be drawn out of the live scene into flat lists: cameras, lights, meshes,
 * interface items and the gui pass handed in. Collect empties or replaces the lists on each call
 * and leaves out cameras, lights and renderers that are not active, and graphics that are not
 * shown. Views, meshes and interface items carry handles rather than pointers to their objects, so
 * a later reader has to resolve them.
 */
#include "engine/render/RenderFrame.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UiTree.h"
#include "platform/Input.h"
#include "platform/Objects.h"

namespace rw {

namespace {

Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The state tint of the selectable that draws through this graphic, if any.
Color StateTint(Graphic& g) {
  for (Selectable* s : g.Owner().GetComponents<Selectable>()) {
    Graphic* target = s->targetGraphic.Get();
    // Without a live target, a selectable tints the Image on its own object; the first selectable
    // that matches decides.
    if (!target) target = g.Owner().GetComponent<Image>();
    if (target == &g) return s->StateColor();
  }
  return {1, 1, 1, 1};
}

}  // namespace

void RenderFrame::Collect(const std::vector<GuiDraw>& guiPass) {
  width = Screen::Width();
  height = Screen::Height();
  cameras.clear();
  lights.clear();
  meshes.clear();
  ui.clear();
  gui = guiPass;

  Camera* mainCamera = Camera::Main();
  for (Camera* c : FindLiveObjectsOfType<Camera>()) {
    if (!c->IsActiveAndEnabled()) continue;
    View v;
    v.camera = c->GetHandle();
    v.view = c->ViewMatrix();
    v.projection = c->ProjectionMatrix();
    v.position = c->GetTransform().Position();
    // A camera riding a moving body sees from the body's drawn pose, not its simulated one.
    if (glm::mat4 offset; c->GetTransform().RenderOffset(offset)) {
      // Undoes the offset before the simulated view: if the body is drawn 1 further along x, a
      // point at x 4 is seen as one at x 3 was.
      v.view = v.view * glm::inverse(offset);
      v.position = Vec3(offset * glm::vec4(v.position, 1));
    }
    v.viewport = {c->viewport.x * width, c->viewport.y * height, c->viewport.width * width, c->viewport.height * height};
    v.clear = c->clearFlags;
    v.background = c->backgroundColor;
    v.main = c == mainCamera;
    cameras.push_back(v);
  }
  // Lower depth comes first, and the stable sort keeps cameras of equal depth in the order they
  // were found.
  std::stable_sort(cameras.begin(), cameras.end(), [](const View& a, const View& b) {
    auto* ca = static_cast<Camera*>(ObjectTable::Resolve(a.camera));
    auto* cb = static_cast<Camera*>(ObjectTable::Resolve(b.camera));
    return ca->depth < cb->depth;
  });

  for (Light* l : FindLiveObjectsOfType<Light>()) {
    if (!l->IsActiveAndEnabled()) continue;
    LightItem item;
    item.type = l->type;
    item.color = l->color;
    item.intensity = l->intensity;
    item.range = l->range;
    item.spotAngle = l->spotAngle;
    item.position = l->GetTransform().Position();
    item.direction = l->GetTransform().Forward();
    lights.push_back(item);
  }

  for (Renderer* r : FindLiveObjectsOfType<Renderer>()) {
    if (!r->IsActiveAndEnabled() || r->mesh == MeshPrimitive::None) continue;
    MeshItem item;
    item.renderer = r->GetHandle();
    item.mesh = r->mesh;
    item.model = r->GetTransform().RenderMatrix();
    item.material = r->material;
    // Without a live material the item keeps its default colour and main texture.
    if (Material* m = r->material.Get()) {
      item.color = m->color;
      item.mainTexture = m->mainTexture;
    }
    meshes.push_back(item);
  }

  for (const UiTree::Entry& e : UiTree::DrawOrder()) {
    auto* g = dynamic_cast<Graphic*>(e.element);
    if (!g || !g->IsShown()) continue;
    auto* rt = g->GetComponent<RectTransform>();
    if (!rt) continue;
    UiItem item;
    item.element = g->GetHandle();
    item.rect = rt->ScreenRect();
    item.color = Times(g->color, StateTint(*g));
    item.canvasOrder = e.canvas->sortingOrder;
    if (auto* img = dynamic_cast<Image*>(g)) {
      item.kind = UiItem::Kind::Image;
      if (Sprite* s = img->sprite.Get()) item.texture = s->texture;
      item.type = img->type;
      item.fillMethod = img->fillMethod;
      item.fillOrigin = img->fillOrigin;
      item.fillClockwise = img->fillClockwise;
      item.fillAmount = img->FillAmount();
      item.rotation = math::ToEuler(rt->GetTransform().Rotation()).z;
    } else if (auto* t = dynamic_cast<Text*>(g)) {
      item.kind = UiItem::Kind::Text;
      item.text = t->text;
      item.font = t->font;
      item.fontSize = t->fontSize;
      item.fontStyle = t->fontStyle;
      item.alignment = t->alignment;
      // From layout units to pixels: a rect 20 units high shown 40 pixels high gives 2, so a
      // shadow offset of 3 becomes 6.
      const float pixelsPerUnit = rt->Size().y > 0 ? item.rect.height / rt->Size().y : 1.0f;
      if (t->shadowColor.a > 0) {
        item.shadowColor = t->shadowColor;
        // Multiplied by the text's alpha so the shadow fades with it: 0.5 under text at 0.5 gives
        // 0.25.
        item.shadowColor.a *= item.color.a;
        item.shadowOffset = t->shadowOffset * pixelsPerUnit;
      }
      if (t->outlineColor.a > 0 && std::isfinite(t->outlineWidth) && t->outlineWidth > 0) {
        item.outlineColor = t->outlineColor;
        item.outlineColor.a *= item.color.a;
        // At least one pixel, since a thinner outline could vanish when scaled down.
        item.outlineWidth = std::max(1.0f, t->outlineWidth * pixelsPerUnit);
      }
    } else {
      // Graphics that are neither Image nor Text are left out of the list.
      continue;
    }
    ui.push_back(std::move(item));
  }
}

}  // namespace rw
