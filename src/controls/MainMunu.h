#pragma once
// The in-game options menu, drawn in the GUI pass: resume, restart the map (also under another
// scenario), give every weapon, toggle invulnerability, hunger and thirst and free-aim zooming,
// and quit. The player kit opens and closes it with its menu input.
#include "platform/Audio.h"
#include "platform/Behaviour.h"
#include "platform/GameObject.h"
#include "platform/Gui.h"
#include "platform/Player.h"

namespace rw {

class MainMunu : public Behaviour {
 public:
  bool useMainMenu = true;
  bool scaleWithScreenSize = false;
  List<Ref<GameObject>> NpcGroups;
  Ref<Font> font;
  Color GuiTint{1, 1, 1, 1};
  Color btnTextColor{1, 1, 1, 1};
  Color btnActiveTextColor{1, 1, 1, 1};
  float fontSizeScaled = 0.025f;
  float titleFontSizeScaled = 0;
  int fontSize = 14;
  int titleFontSize = 14;
  float menuPosV = 0.3f;
  float menuPosH = 0.5f;
  float buttonHeight = 0;
  float buttonWidth = 0;
  float buttonHeightScaled = 0.075f;
  float buttonWidthScaled = 0.31f;
  float buttonSpacing = 10;
  Ref<AudioClip> buttonClickFx;
  float buttonFxVol = 1;
  Ref<AudioClip> invulClickFx;
  float invulFxVol = 1;
  Ref<AudioClip> giveAllClickFx;
  float giveAllFxVol = 1;
  Ref<AudioClip> beepClickFx;
  float beepFxVol = 1;

  void OnStart() override;
  void OnFrame() override;
  void OnGui() override;

 private:
  friend void RegisterPlayerControlTypes(Registry& r);
  void PlayButtonFx(const Ref<AudioClip>& clip, float vol);
  static void Paint(GuiStyle& style, Color c);
  WeaponPivot* Pivot() const;

  Ref<PlayerCharacter> FPSPlayerComponent;
  bool initSyles = false;
  float buttonHeightAmt = 0;
  float buttonWidthAmt = 0;
  float buttonV = 0;
  float buttonH = 0;
  bool menuDisplayed = false;
  bool resumePress = false;
  bool dzState = false, dzButtonState = false, invulButtonState = false, giveAllButtonState = false;
  Ref<AudioSource> aSource;
  GuiStyleState buttonActive, buttonInActive;
  GuiStyle toggleButtonStyle1, toggleButtonStyle2, toggleButtonStyle3, mainButtonSyle, mapButtonStyle;
  bool npcGoupsNull = false;
  GuiStyle titleStyle;
  bool hungerThirstActive = false;
};

}  // namespace rw
