/*
 * Tracks the player's health, hunger and thirst, and runs the failure dialog, map restart, menu
 * and pause. Hit points are set by level on creation; after that, hits and starvation both go
 * through ApplyDamage, which redraws the bars, copies the health to GlobalScripts and schedules
 * the failure dialog. Menu and pause share one saved time scale, menuTime, so their toggles must
 * agree on who may overwrite it.
 */
#include <algorithm>
#include <cmath>

#include "kits/KitLinks.h"
#include "platform/Gui.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Player.h"
#include "platform/Scenes.h"
#include "platform/Store.h"
#include "platform/Time.h"

namespace rw {

// The -1 for a level with no figure here sends OnCreate on to levelHitPoints.
float PlayerCharacter::HitPointsForLevel(int levelIndex) {
  switch (levelIndex) {
    case 0: return 200;
    case 1: case 2: case 8: case 9: return 300;
    case 3: case 4: return 400;
    case 5: case 6: return 500;
    case 7: return 600;
    default: return -1;
  }
}

void PlayerCharacter::OnCreate() {
  instance = this;
  const int level = static_cast<int>(kit::ReadStaticNumber("GlobalScripts", "CurrLevelIndex", -1));
  float hp = HitPointsForLevel(level);
  // Higher levels repeat in tens and the index stops at the last entry: with three entries, level
  // 23 gives 3, cut to 2. If no figure is found, the hit points already set on the component stay.
  if (hp <= 0 && level >= 0 && !levelHitPoints.empty()) hp = levelHitPoints[std::min(level % 10, levelHitPoints.Count() - 1)];
  if (hp > 0) {
    hitPoints = hp;
    maxHitPoints = hp;
    healthBarFull = hp;
  }
  // The reward reads the stored health; a mission won without a hit must still see it.
  kit::WriteStatic("GlobalScripts", "remaingHealth", static_cast<double>(hitPoints));
  ShowHealth();
}

void PlayerCharacter::OnStart() {
  const bool waves = Store::GetInt("Game Type", 0) == 2;
  for (auto& ui : waveUi)
    if (ui) ui->SetActive(waves);
  dead = hitPoints < 1;
}

// Another player may have taken instance since, and its claim must survive this one's end.
void PlayerCharacter::OnDestroy() {
  if (instance.Get() == this) instance.Reset();
}

// A bar whose full value is zero shows empty, which avoids the division.
void PlayerCharacter::ShowHealth() {
  if (healthBar) healthBar->SetFillAmount(healthBarFull > 0 ? hitPoints / healthBarFull : 0);
  if (hungerBar) hungerBar->SetFillAmount(maxHunger > 0 ? hunger / maxHunger : 0);
  if (thirstBar) thirstBar->SetFillAmount(maxThirst > 0 ? thirst / maxThirst : 0);
}

void PlayerCharacter::ApplyDamage(float damage) {
  // A dead player takes no more hits, so the death is logged and scheduled once.
  if (invulnerable || dead || !std::isfinite(damage)) return;
  hitPoints -= damage;
  ShowHealth();
  kit::WriteStatic("GlobalScripts", "remaingHealth", static_cast<double>(hitPoints));
  // Less than one whole point counts as death, as in OnStart, so 0.5 left does not keep the player
  // going.
  if (hitPoints < 1) {
    dead = true;
    Log::Write("Player Die");
    if (auto* source = GetComponent<AudioSource>(); source && dieSound) source->PlayOneShot(dieSound);
    CallLater("FinalDeath", finalDeathDelay);
  } else if (auto* source = GetComponent<AudioSource>(); source && hurtSound && damage > 0) {
    source->PlayOneShot(hurtSound);
  }
}

void PlayerCharacter::FinalDeath() { kit::CallOnFirst("GameDialogs", "Dia_Failed"); }

// OnFrame passes negative amounts to drain. The clamp needs maxHunger to be at least 0.
void PlayerCharacter::UpdateHunger(float amount) {
  hunger = std::clamp(hunger + amount, 0.0f, maxHunger);
  ShowHealth();
}

void PlayerCharacter::UpdateThirst(float amount) {
  thirst = std::clamp(thirst + amount, 0.0f, maxThirst);
  ShowHealth();
}

void PlayerCharacter::OnFrame() {
  const float dt = Time::Delta();
  // Comes before the early return and uses unscaled time, so the fade goes on for a dead player or
  // at time scale 0.
  if (restarting) fadeAlpha = std::min(1.0f, fadeAlpha + Time::UnscaledDelta() / std::max(restartFadeTime, 1e-3f));
  if (dead || dt <= 0) return;
  if (hungerEnabled) UpdateHunger(-hungerRate * dt);
  if (thirstEnabled) UpdateThirst(-thirstRate * dt);
  const bool starving = (hungerEnabled && hunger <= 0) || (thirstEnabled && thirst <= 0);
  if (!starving) {
    starveClock_ = 0;
    return;
  }
  // An empty need hurts once a second rather than by a sliver every frame.
  starveClock_ += dt;
  if (starveClock_ >= 1) {
    // Subtracting keeps the remainder: 0.99 + 0.03 hurts now and leaves 0.02 towards the next hit.
    starveClock_ -= 1;
    ApplyDamage(starveDamage);
  }
}

void PlayerCharacter::OnGui() {
  if (fadeAlpha <= 0) return;
  Color previous = Gui::Tint();
  Gui::SetTint({0, 0, 0, fadeAlpha});
  Gui::DrawTexture({0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())},
                   AssetLibrary::Find<Texture>("white"));
  Gui::SetTint(previous);
}

void PlayerCharacter::GiveAllWeapons() {
  if (auto* weapons = GetComponent<PlayerWeapons>()) weapons->GiveAll();
}

// The flag lets a repeated call schedule no second load, and it starts the fade in OnFrame.
void PlayerCharacter::RestartMap() {
  if (restarting) return;
  restarting = true;
  Time::SetScale(1);
  CallLater("LoadActiveScene", restartFadeTime);
}

void PlayerCharacter::LoadActiveScene() { Scenes::Load(Scenes::ActiveName()); }

void PlayerCharacter::ToggleMenu() {
  Component* menu = kit::FindLive("MainMunu", true);
  auto* behaviour = dynamic_cast<Behaviour*>(menu);
  if (!behaviour) return;
  Value use;
  // A menu whose useMainMenu cannot be read still opens; a value of false blocks it.
  if (kit::ReadField(*behaviour, "useMainMenu", use) && use == Value(false)) return;
  if (!menuShown) {
    behaviour->SetEnabled(true);
    // The menu gives back the time scale it found, so opening it over the frozen briefing or
    // an end dialog does not set the play running behind it.
    if (!paused) menuTime = Time::Scale();
    Time::SetScale(0);
  } else {
    behaviour->SetEnabled(false);
    paused = false;
    Time::SetScale(menuTime);
  }
  menuShown = !menuShown;
}

// The scale is saved just when the menu is closed, since under the menu it is already 0. Unpausing
// beneath the menu leaves time stopped, and closing the menu restores menuTime.
void PlayerCharacter::TogglePause() {
  if (!paused) {
    if (!menuShown) menuTime = Time::Scale();
    Time::SetScale(0);
  } else if (!menuShown) {
    Time::SetScale(menuTime);
  }
  paused = !paused;
}

}  // namespace rw
