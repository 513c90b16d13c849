#pragma once
// The weapon shop: four weapon pages with model, statistics and price; Buy spends "LevelScore",
// Select records the weapon in GlobalScripts.weaponIndex and opens the level grid.
#include "platform/Audio.h"
#include "platform/Behaviour.h"
#include "platform/GameObject.h"
#include "platform/UI.h"

namespace rw {

class Registry;

class WeaponSlection : public Behaviour {
 public:
  List<Ref<GameObject>> Weapons;
  List<Ref<GameObject>> specs;
  Ref<GameObject> SelectButton;
  Ref<GameObject> BuyButton;
  Ref<Text> WeaponPrice;
  Ref<Text> cash;
  Ref<Text> Message;
  Ref<AudioClip> buttonSound;
  // The "PRICE" caption and coin beside the price; hidden while the price line reads "Using",
  // so that it reads as the weapon's state rather than as a price.
  Ref<GameObject> priceCaption;

  void OnStart() override;
  void OnFrame() override;

  // 0 next, 1 previous; the page is shown again even when it did not change.
  void nextOrprevious(int ButtonIndex);
  void Select();
  void Back();
  void Buy();

 private:
  friend void RegisterScreenTypes(Registry& r);
  void ShowPage();
  void Refresh();
  void ShowSelect();

  int index = 0;
  int wprice = 0;
  int tCash = 0;
  bool once = false;
};

}  // namespace rw
