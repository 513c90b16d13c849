/*
 * Picks the aircraft to mark and draws the sight over the picture. OnFrame chooses the target and
 * follows the lock, and OnGui reads both to draw the boresight, the target box and, depending on
 * the weapon, a lead marker or a lock label. LeadPoint supplies the place where a shot would meet
 * the moving target.
 */
#include <algorithm>
#include <cmath>

#include "kits/flight/Piloting.h"
#include "platform/Flight.h"
#include "platform/Gui.h"
#include "platform/Input.h"
#include "platform/Time.h"

namespace rw {

// Solves for the time at which shot and target have reached the same point, then moves the target
// on by that time. From the origin, a target at (0, 0, 400) moving at (30, 0, 0) and a shot speed
// of 50 give a = -1600, b = 0, c = 160000 and roots 10 and -10. The answer is (300, 0, 400), 500
// away, which is 10 seconds of shot flight.
Vec3 CockpitHud::LeadPoint(Vec3 shooter, Vec3 targetPos, Vec3 targetVelocity, float shotSpeed) {
  const Vec3 d = targetPos - shooter;
  const float dist = glm::length(d);
  if (!(shotSpeed > 0) || dist < 1e-4f) return targetPos;
  // |d + v t| = s t, the smallest positive t.
  const float a = glm::dot(targetVelocity, targetVelocity) - shotSpeed * shotSpeed;
  const float b = 2 * glm::dot(d, targetVelocity);
  const float c = glm::dot(d, d);
  // The flight time to the present position serves when the speeds are equal or no positive root
  // exists.
  float t = dist / shotSpeed;
  if (std::fabs(a) > 1e-6f) {
    const float disc = b * b - 4 * a * c;
    if (disc >= 0) {
      const float r = std::sqrt(disc);
      const float t1 = (-b - r) / (2 * a), t2 = (-b + r) / (2 * a);
      const float best = std::min(t1 > 0 ? t1 : INFINITY, t2 > 0 ? t2 : INFINITY);
      if (std::isfinite(best)) t = best;
    }
  }
  return targetPos + targetVelocity * t;
}

void CockpitHud::OnFrame() {
  auto* weapons = GetComponent<WeaponControl>();
  Launcher* l = weapons ? weapons->Current() : nullptr;
  bool nowLocked = false;
  // A homing weapon shows the target its launcher is locking, so box and missile agree; otherwise
  // the nearest aircraft ahead is marked.
  if (l && l->homing) {
    target = l->lockTarget;
    nowLocked = l->locked && l->lockTarget;
  } else {
    AircraftHealth* a = flight::NearestAircraft(Owner(), targetRange, 30);
    target = a ? &a->Owner() : nullptr;
  }
  // The tone sounds only on the frame a lock begins, and again after one was lost and regained.
  if (nowLocked && !locked) {
    ++lockTones;
    if (lockTone) {
      if (auto* source = GetComponent<AudioSource>())
        source->PlayOneShot(lockTone);
      else
        AudioSource::PlayClipAtPoint(lockTone, GetTransform().Position());
    }
  }
  locked = nowLocked;
}

void CockpitHud::OnGui() {
  // Frozen play is a briefing, a pause or an end dialog: the sight would draw over them.
  if (!show || Time::Scale() <= 0) return;
  Camera* cam = Camera::Main();
  if (!cam) return;
  Ref<Texture> tex = lineTexture ? lineTexture : Ref<Texture>(AssetLibrary::Find<Texture>("white"));
  auto line = [&](Rect r, Color c) {
    Gui::SetTint(c);
    if (tex)
      Gui::DrawTexture(r, tex);
    else
      Gui::Box(r, "");
  };
  auto onScreen = [&](Vec3 world, Vec2& gui) {
    Vec3 sp = cam->WorldToScreenPoint(world);
    // A point behind the camera must be refused, or it would be marked as if it lay ahead.
    if (!(sp.z > 0)) return false;
    gui = Screen::ToGui({sp.x, sp.y});
    return true;
  };
  const Transform& self = GetTransform();
  Vec2 p;
  // The guns' boresight.
  if (onScreen(self.Position() + self.Forward() * 400.0f, p)) {
    line({p.x - 12, p.y - 1, 9, 2}, boxColor);
    line({p.x + 3, p.y - 1, 9, 2}, boxColor);
    line({p.x - 1, p.y - 12, 2, 9}, boxColor);
    line({p.x - 1, p.y + 3, 2, 9}, boxColor);
  }
  GameObject* t = target.Get();
  if (t && !t->IsDestroying() && onScreen(t->GetTransform().Position(), p)) {
    const Color c = locked ? lockColor : boxColor;
    const float s = boxSize, h = s / 2, w = 2;
    line({p.x - h, p.y - h, s, w}, c);
    // Taking off the line width keeps the lower edge inside the box.
    line({p.x - h, p.y + h - w, s, w}, c);
    line({p.x - h, p.y - h, w, s}, c);
    line({p.x + h - w, p.y - h, w, s}, c);
    auto* weapons = GetComponent<WeaponControl>();
    Launcher* l = weapons ? weapons->Current() : nullptr;
    if (l && !l->homing) {
      const Vec3 lead = LeadPoint(self.Position(), t->GetTransform().Position(), flight::VelocityOf(*t), l->projectileSpeed);
      Vec2 q;
      if (onScreen(lead, q)) {
        line({q.x - 5, q.y - 5, 10, 10}, leadColor);
        // The faint line runs level with the lead marker across to the target's x; min keeps its
        // start on the left whichever side the lead is on.
        line({std::min(p.x, q.x), q.y - 0.5f, std::fabs(q.x - p.x), 1}, Color{leadColor.r, leadColor.g, leadColor.b, 0.35f});
      }
    }
    Gui::SetTint({1, 1, 1, 1});
    GuiStyle style = Gui::Skin().label;
    style.alignment = TextAnchor::MiddleCenter;
    style.fontSize = 14;
    style.normal.textColor = c;
    if (l && l->homing) Gui::Label({p.x - 60, p.y + h + 2, 120, 20}, locked ? "LOCK" : "LOCKING", style);
  }
  // The tint is shared by everything drawn through Gui, so it is left white.
  Gui::SetTint({1, 1, 1, 1});
}

}  // namespace rw
