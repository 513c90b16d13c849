/*
 * Connects the player's input, the gun in hand, the camera zoom and the HUD. PlayerWeapons passes
 * in the gun through SetGun; Shoot, Reload and the zoom methods act on it, and RefreshAmmo copies
 * its state to the labels. OnFrame keeps the scene's HUD objects in step, while OnGui draws the
 * scope or crosshair directly.
 */
#include <algorithm>
#include <cmath>

#include "platform/Format.h"
#include "platform/Gui.h"
#include "platform/Input.h"
#include "platform/Shooting.h"

namespace rw {

void GunHandling::OnCreate() {
  if (!view) view = Owner().GetComponentInChildren<Camera>(true);
}

void GunHandling::OnStart() {
  if (!view) view = Camera::Main();
  // Remembered here as the unzoomed view that ApplyFieldOfView scales from and returns to.
  if (view) baseFieldOfView = view->fieldOfView;
  RefreshAmmo();
  for (auto& hud : playHud)
    if (hud) hud->SetActive(drawGui);
}

void GunHandling::SetGun(Gun* next) {
  if (gun.Get() == next) return;
  // Zoom ends with the old gun, so the new one starts from the normal view.
  if (zoomed) {
    zoomed = false;
    ApplyFieldOfView();
  }
  gun = next;
  RefreshAmmo();
}

void GunHandling::RefreshAmmo() {
  Gun* g = gun.Get();
  // The mobile controls' counter follows the magazine: drawn, reloaded, after every shot.
  if (g) bulletCount = g->magazine;
  if (ammoText) ammoText->text = g ? Format::Int(g->magazine) + " / " + Format::Int(g->reserve) : "";
  if (weaponText) weaponText->text = g ? g->displayName : "";
  if (reloadPrompt) {
    // The prompt appears only when a reload could help: empty magazine, rounds in reserve and no
    // reload running.
    bool show = g && g->magazine == 0 && g->reserve > 0 && !g->reloading;
    // This runs each frame, so SetActive is called only on a change.
    if (reloadPrompt->ActiveSelf() != show) reloadPrompt->SetActive(show);
  }
  if (reloadingNotice) {
    bool show = g && g->reloading;
    if (reloadingNotice->ActiveSelf() != show) reloadingNotice->SetActive(show);
  }
}

void GunHandling::OnFrame() {
  // Polled as well as called after events, so ammunition changed directly on the gun still shows.
  RefreshAmmo();
  for (auto& hud : playHud)
    if (hud && hud->ActiveSelf() != drawGui) hud->SetActive(drawGui);
  const bool scope = drawGui && ShowsScope();
  if (GameObject* frame = scopeFrame.Get())
    if (frame->ActiveSelf() != scope) frame->SetActive(scope);
  // Compares with the last state, so renderers are switched only when the scope opens or closes.
  if (scope != weaponHidden_) ShowWeapon(!scope);
}

void GunHandling::ShowWeapon(bool show) {
  // Through the scope the view is the sight's own: the rifle's model would fill a corner of it.
  weaponHidden_ = !show;
  // Turns on just the renderers hidden earlier, through refs because some may be gone by now.
  if (show) {
    for (const Ref<Renderer>& r : hidden_)
      if (Renderer* renderer = r.Get()) renderer->SetEnabled(true);
    hidden_.clear();
    return;
  }
  if (Gun* g = gun.Get())
    for (Renderer* r : g->Owner().GetComponentsInChildren<Renderer>(true))
      if (r->Enabled()) {
        r->SetEnabled(false);
        // Only renderers that were enabled are remembered, so parts already off stay off
        // afterwards.
        hidden_.push_back(r);
      }
}

void GunHandling::Shoot() {
  Gun* g = gun.Get();
  if (!g || !g->IsActiveAndEnabled()) return;
  // Shots leave from the camera, so they go where the crosshair points; without a camera this
  // object's own transform is used.
  Transform& from = view ? view->GetTransform() : GetTransform();
  if (g->Fire(from.Position(), from.Forward(), from.Up(), from.Right())) ++shots;
}

void GunHandling::ToggleZoom() {
  if (!gun) return;
  zoomed = !zoomed;
  ApplyFieldOfView();
}

void GunHandling::AdjustZoom(int step) {
  Gun* g = gun.Get();
  if (!g || g->zoomLevels.empty()) return;
  // Stops at the ends instead of wrapping: index 2 of 3 levels stays 2 after a step of 1. The
  // index lives on the gun, so each gun keeps its own level.
  g->zoomIndex = std::clamp(g->zoomIndex + step, 0, g->zoomLevels.Count() - 1);
  ApplyFieldOfView();
}

void GunHandling::Reload() {
  if (Gun* g = gun.Get()) g->StartReload();
  RefreshAmmo();
}

// Works out the view from the current state, so it must be called after zoomed, the gun or
// zoomIndex changes. A base of 60 with no zoom levels gives 45 when zoomed, and lookScale becomes
// 0.75.
void GunHandling::ApplyFieldOfView() {
  Gun* g = gun.Get();
  float fov = baseFieldOfView;
  if (zoomed && g) {
    if (g->zoomLevels.empty()) {
      fov = baseFieldOfView * 0.75f;
    } else {
      g->zoomIndex = std::clamp(g->zoomIndex, 0, g->zoomLevels.Count() - 1);
      fov = g->zoomLevels[g->zoomIndex];
    }
  }
  if (view) view->fieldOfView = fov;
  // Aim steadies with the zoom: the same hand motion turns the view by the same share of it.
  if (auto* motor = GetComponent<FirstPersonMotor>()) motor->lookScale = baseFieldOfView > 0 ? fov / baseFieldOfView : 1;
}

bool GunHandling::ShowsScope() const {
  Gun* g = gun.Get();
  return zoomed && g && g->scoped;
}

void GunHandling::OnGui() {
  if (!drawGui) return;
  float w = static_cast<float>(Screen::Width());
  float h = static_cast<float>(Screen::Height());
  Ref<Texture> white = AssetLibrary::Find<Texture>("white");
  Color previous = Gui::Tint();
  // A scopeFrame in the scene shows the scope itself and is switched in OnFrame, so nothing is
  // drawn here, not even the crosshair.
  if (ShowsScope() && scopeFrame) return;
  if (ShowsScope()) {
    // The scope: a dark frame around a square view with fine cross hairs.
    float side = std::min(w, h) * 0.9f;
    // Centres the square: on a 1000 by 600 screen the side is 540, x0 is 230 and y0 is 30. The
    // four black bars below cover the rest.
    float x0 = (w - side) / 2, y0 = (h - side) / 2;
    if (scopeTexture) {
      Gui::DrawTexture({x0, y0, side, side}, scopeTexture);
    }
    Gui::SetTint({0, 0, 0, 1});
    Gui::DrawTexture({0, 0, x0, h}, white);
    Gui::DrawTexture({x0 + side, 0, w - x0 - side, h}, white);
    Gui::DrawTexture({x0, 0, side, y0}, white);
    Gui::DrawTexture({x0, y0 + side, side, h - y0 - side}, white);
    Gui::SetTint({0, 0, 0, 0.9f});
    Gui::DrawTexture({x0, h / 2 - 1, side, 2}, white);
    Gui::DrawTexture({w / 2 - 1, y0, 2, side}, white);
    Gui::SetTint({0.9f, 0.1f, 0.1f, 1});
    Gui::DrawTexture({w / 2 - 2, h / 2 - 2, 4, 4}, white);
    Gui::SetTint(previous);
    return;
  }
  const float k = Screen::HudScale();
  float len = crosshairSize * k;
  // At least one pixel thick, so the lines do not vanish on a small screen.
  float th = std::max(1.0f, crosshairThickness * k);
  Gui::SetTint(crosshairColor);
  if (Gun* g = gun.Get(); g && crosshairGapPerSpread > 0) {
    // Four ticks that part as the spread grows.
    float gap = (4 + g->CurrentSpread() * crosshairGapPerSpread * (zoomed ? 0.5f : 1.0f)) * k;
    // Each tick is half the crosshair's length. With a spread of 1.5 and 10 per degree of spread,
    // the gap is 19 before scaling, or 11.5 when zoomed.
    float arm = len / 2;
    Gui::DrawTexture({w / 2 - gap - arm, h / 2 - th / 2, arm, th}, white);
    Gui::DrawTexture({w / 2 + gap, h / 2 - th / 2, arm, th}, white);
    Gui::DrawTexture({w / 2 - th / 2, h / 2 - gap - arm, th, arm}, white);
    Gui::DrawTexture({w / 2 - th / 2, h / 2 + gap, th, arm}, white);
  } else {
    Gui::DrawTexture({w / 2 - len / 2, h / 2 - th / 2, len, th}, white);
    Gui::DrawTexture({w / 2 - th / 2, h / 2 - len / 2, th, len}, white);
  }
  // The tint is shared GUI state, so it is put back for whatever draws next.
  Gui::SetTint(previous);
}

}  // namespace rw
