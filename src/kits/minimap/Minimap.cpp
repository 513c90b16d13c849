#include "platform/Minimap.h"

#include <cmath>

#include "platform/Gui.h"
#include "platform/Input.h"
#include "platform/Objects.h"
#include "platform/Player.h"

namespace rw {

Vec2 Minimap::WorldToMap(Vec3 world, Vec3 centre, float headingDegrees, float radius, Rect rect) {
  float dx = world.x - centre.x, dz = world.z - centre.z;
  // Turn the world so that the heading points up the map.
  float a = headingDegrees * math::kDegToRad;
  float c = std::cos(a), s = std::sin(a);
  float right = dx * c - dz * s;
  float ahead = dx * s + dz * c;
  float scale = radius > 0 ? (std::min(rect.width, rect.height) * 0.5f) / radius : 0;
  return {rect.x + rect.width * 0.5f + right * scale, rect.y + rect.height * 0.5f - ahead * scale};
}

Rect Minimap::ScreenRect(Vec2 screen) const {
  // The rectangle is laid out for 1280 x 720 and grows with the screen as the HUD does.
  const float k = Screen::HudScale();
  Rect r{rect.x * k, rect.y * k, rect.width * k, rect.height * k};
  if (r.x < 0) r.x = screen.x + r.x;
  if (r.y < 0) r.y = screen.y + r.y;
  return r;
}

void Minimap::OnGui() {
  if (!player) player = FindWithTag("Player");
  GameObject* p = player.Get();
  shown = 0;
  if (!p) return;
  // The options menu dims play; a map drawn after it would stand out bright above the dimming.
  if (const auto* pc = p->GetComponent<PlayerCharacter>(); pc && pc->menuShown) return;
  Ref<Texture> white = AssetLibrary::Find<Texture>("white");
  Rect map = ScreenRect({static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())});
  Color tint = Gui::Tint();
  auto fill = [&](Rect r, Color c, const Ref<Texture>& tex) {
    Gui::SetTint(c);
    Gui::DrawTexture(r, tex ? tex : white);
  };
  fill(map, background, white);
  Vec3 centre = p->GetTransform().Position();
  float heading = rotate ? p->GetTransform().EulerAngles().y : 0;
  float half = std::min(map.width, map.height) * 0.5f;
  for (MinimapMarker* m : FindObjectsOfType<MinimapMarker>()) {
    if (!m->IsActiveAndEnabled() || &m->Owner() == p) continue;
    Vec2 at = WorldToMap(m->GetTransform().Position(), centre, heading, radius, map);
    float pixels = m->area > 0 && radius > 0 ? m->area / radius * half * 2 : m->size;
    // Dots beyond the edge are left out; a zone is drawn as long as part of it shows.
    Vec2 mid{map.x + map.width * 0.5f, map.y + map.height * 0.5f};
    float reach = glm::length(at - mid);
    if (reach > half + (m->area > 0 ? pixels * 0.5f : 0)) continue;
    Rect r{at.x - pixels * 0.5f, at.y - pixels * 0.5f, pixels, pixels};
    // Keep zones within the map.
    float x0 = std::max(r.x, map.x), y0 = std::max(r.y, map.y);
    float x1 = std::min(r.x + r.width, map.x + map.width), y1 = std::min(r.y + r.height, map.y + map.height);
    if (x1 <= x0 || y1 <= y0) continue;
    fill({x0, y0, x1 - x0, y1 - y0}, m->color, m->icon);
    ++shown;
  }
  fill({map.x + map.width * 0.5f - 5, map.y + map.height * 0.5f - 5, 10, 10}, playerColor, white);
  // Which way is ahead: a short tick above the player.
  fill({map.x + map.width * 0.5f - 1.5f, map.y + map.height * 0.5f - 14, 3, 8}, playerColor, white);
  Gui::SetTint(tint);
}

}  // namespace rw
