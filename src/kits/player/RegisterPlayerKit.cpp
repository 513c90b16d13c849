/*
 * Lists the player's components with the registry: health and hunger, weapons, the weapon pivot,
 * controls and the camera rig. Each entry ties a string to a member, as Field, Private, Op or
 * Static, so data and operations can be reached by name. A member renamed in C++ can keep its
 * string, and then users of the name are not affected.
 */
#include "kits/RegisterKitTypes.h"
#include "platform/Player.h"

namespace rw {

void RegisterPlayerKit(Registry& r) {
  // The Static entry belongs to the type and not to one object, so reading instance needs no
  // PlayerCharacter at hand.
  r.Add<PlayerCharacter>("PlayerCharacter")
      .Field("hitPoints", &PlayerCharacter::hitPoints)
      .Field("maxHitPoints", &PlayerCharacter::maxHitPoints)
      .Field("healthBarFull", &PlayerCharacter::healthBarFull)
      .Field("healthBar", &PlayerCharacter::healthBar)
      .Field("invulnerable", &PlayerCharacter::invulnerable)
      .Field("hungerEnabled", &PlayerCharacter::hungerEnabled)
      .Field("thirstEnabled", &PlayerCharacter::thirstEnabled)
      .Field("hunger", &PlayerCharacter::hunger)
      .Field("thirst", &PlayerCharacter::thirst)
      .Field("maxHunger", &PlayerCharacter::maxHunger)
      .Field("maxThirst", &PlayerCharacter::maxThirst)
      .Field("hungerRate", &PlayerCharacter::hungerRate)
      .Field("thirstRate", &PlayerCharacter::thirstRate)
      .Field("starveDamage", &PlayerCharacter::starveDamage)
      .Field("hungerBar", &PlayerCharacter::hungerBar)
      .Field("thirstBar", &PlayerCharacter::thirstBar)
      .Field("menuTime", &PlayerCharacter::menuTime)
      .Field("paused", &PlayerCharacter::paused)
      .Field("menuShown", &PlayerCharacter::menuShown)
      .Field("waveUi", &PlayerCharacter::waveUi)
      .Field("hurtSound", &PlayerCharacter::hurtSound)
      .Field("dieSound", &PlayerCharacter::dieSound)
      .Field("restartFadeTime", &PlayerCharacter::restartFadeTime)
      .Field("finalDeathDelay", &PlayerCharacter::finalDeathDelay)
      .Private("dead", &PlayerCharacter::dead)
      .Private("fadeAlpha", &PlayerCharacter::fadeAlpha)
      .Private("restarting", &PlayerCharacter::restarting)
      .Op("ApplyDamage", &PlayerCharacter::ApplyDamage)
      .Op("UpdateHunger", &PlayerCharacter::UpdateHunger)
      .Op("UpdateThirst", &PlayerCharacter::UpdateThirst)
      .Op("GiveAllWeapons", &PlayerCharacter::GiveAllWeapons)
      .Op("RestartMap", &PlayerCharacter::RestartMap)
      .Op("LoadActiveScene", &PlayerCharacter::LoadActiveScene)
      .Op("FinalDeath", &PlayerCharacter::FinalDeath)
      .Op("ToggleMenu", &PlayerCharacter::ToggleMenu)
      .Op("TogglePause", &PlayerCharacter::TogglePause)
      .Static("instance", &PlayerCharacter::instance);
  // PlayerWeapons::OnCreate brings slots and owned to one length, so a scene may list fewer
  // entries than there are slots. Change weapons through Select, Next or Previous: writing
  // currentWeapon directly would neither switch the models nor tell GunHandling about the new gun.
  r.Add<PlayerWeapons>("PlayerWeapons")
      .Field("slots", &PlayerWeapons::slots)
      .Field("owned", &PlayerWeapons::owned)
      .Field("firstWeapon", &PlayerWeapons::firstWeapon)
      .Private("currentWeapon", &PlayerWeapons::currentWeapon)
      .Op("Select", &PlayerWeapons::Select)
      .Op("Next", &PlayerWeapons::Next)
      .Op("Previous", &PlayerWeapons::Previous)
      .Op("GiveAll", &PlayerWeapons::GiveAll);
  // The private kickBack fades to zero in OnFrame, while swaySpeed sets how fast the weapon moves
  // to its target. The rest position is taken from the transform in OnCreate and has no entry
  // here.
  r.Add<WeaponPivot>("WeaponPivot")
      .Field("freeAimZoom", &WeaponPivot::freeAimZoom)
      .Field("swayAmount", &WeaponPivot::swayAmount)
      .Field("swaySpeed", &WeaponPivot::swaySpeed)
      .Private("kickBack", &WeaponPivot::kickBack)
      .Op("ToggleFreeAimZoom", &WeaponPivot::ToggleFreeAimZoom);
  // The private playing flag is listed beside the three settings.
  r.Add<PlayerControls>("PlayerControls")
      .Field("lockCursor", &PlayerControls::lockCursor)
      .Field("numberSlots", &PlayerControls::numberSlots)
      .Field("touchUi", &PlayerControls::touchUi)
      .Private("playing", &PlayerControls::playing);
  r.Add<CameraRig>("CameraRig")
      .Field("player", &CameraRig::player)
      .Field("bobAmount", &CameraRig::bobAmount)
      .Field("bobFrequency", &CameraRig::bobFrequency)
      .Private("bobPhase", &CameraRig::bobPhase);
}

}  // namespace rw
