#pragma once
// The flight heads-up display: kills out of the total, health, the weapon icons, ammunition
// and reload texts; in game-over mode it has the failure dialog shown; in pause mode it draws
// its own pause panel.
#include "combat/GameManager.h"
#include "platform/Audio.h"
#include "platform/Flight.h"
#include "platform/Gui.h"
#include "platform/UI.h"

namespace rw {

class GameUI : public Behaviour {
 public:
  Ref<Text> killedtext;
  Ref<Text> healthtext;
  Ref<Text> Reloadingtext;
  Ref<Text> ammotext;
  int totalenemies = 0;
  Ref<GuiSkin> skin;
  Ref<Texture> Logo;
  int Mode = 0;
  List<Ref<GameObject>> weaponicons;
  Ref<AudioClip> buttonsound;

  void OnStart() override;
  void OnGui() override;
  void death();

 private:
  friend struct FlightCombatRegistry;
  void FindPlayer();
  void Playing();
  void PausePanel();

  Ref<GameManager> game;
  Ref<FlightControl> play;
  Ref<WeaponControl> weapon;
  int i = 1;
};

}  // namespace rw
