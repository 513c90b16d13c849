/*
 * Draws an immediate-mode menu in which the same call that shows a button also reports its click.
 * OnStart finds the player, activates the stored scenario's group and disables the behaviour until
 * it is opened. Resume only sets a flag, which OnFrame turns into the restored time scale and
 * cleared player flags. Toggle colours live in styles built in the first GUI pass and repainted on
 * each click. A chosen scenario travels through the store under "Game Type", which OnStart reads.
 */
#include "controls/MainMunu.h"

#include "platform/Input.h"
#include "platform/Numeric.h"
#include "platform/Render.h"
#include "platform/Scenes.h"
#include "platform/Store.h"
#include "platform/Time.h"

namespace rw {

namespace {
// Gray marks a toggle that is off, or the map buttons when there are no scenarios to offer.
const Color kGray{0.5f, 0.5f, 0.5f, 1};
const Color kWhite{1, 1, 1, 1};
}  // namespace

// All three states get one colour, so a toggle still shows whether it is on while hovered or
// pressed.
void MainMunu::Paint(GuiStyle& style, Color c) {
  style.normal.textColor = c;
  style.active.textColor = c;
  style.hover.textColor = c;
}

// Searches anew on each call and gives null when there is no player, so callers test the result.
WeaponPivot* MainMunu::Pivot() const {
  PlayerCharacter* p = FPSPlayerComponent.Get();
  return p ? p->Owner().GetComponentInChildren<WeaponPivot>(true) : nullptr;
}

void MainMunu::OnStart() {
  Camera* cam = Camera::Main();
  // The cast gives null when the camera's control is not a CameraRig. The menu relies on a main
  // camera whose rig has a player, as the later code uses this reference directly.
  auto* rig = cam ? dynamic_cast<CameraRig*>(cam->control.Get()) : nullptr;
  FPSPlayerComponent = rig && rig->player ? rig->player->GetComponent<PlayerCharacter>() : nullptr;
  AudioSource& source = Owner().AddComponent<AudioSource>();
  source.spatialBlend = 0;
  source.volume = 1;
  source.playOnStart = false;
  aSource = source;
  // One flag stands for both hunger and thirst, and it starts from the thirst setting alone.
  hungerThirstActive = FPSPlayerComponent->thirstEnabled;
  // Scenarios are offered only when the first three groups are all set; otherwise the map buttons
  // are gray and just beep.
  if (NpcGroups.Count() >= 3 && NpcGroups[0] && NpcGroups[1] && NpcGroups[2]) {
    for (auto& g : NpcGroups)
      if (g) g->SetActive(false);
    // The number is the index of the map button: 0 Story Mode, 1 Faction War, 2 Wave Survival.
    const int type = Store::GetInt("Game Type", 0);
    // A stored type outside the groups activates none.
    if (type >= 0 && type < NpcGroups.Count() && NpcGroups[type]) NpcGroups[type]->SetActive(true);
  } else {
    npcGoupsNull = true;
  }
  SetEnabled(false);
}

void MainMunu::OnFrame() {
  if (!resumePress) return;
  Time::SetScale(FPSPlayerComponent->menuTime);
  // Cleared before the menu is disabled; left set, it would close the menu again in the first
  // frame after reopening.
  resumePress = false;
  FPSPlayerComponent->paused = false;
  FPSPlayerComponent->menuShown = false;
  SetEnabled(false);
}

void MainMunu::PlayButtonFx(const Ref<AudioClip>& clip, float vol) {
  aSource->volume = vol;
  aSource->clip = clip;
  aSource->Play();
}

void MainMunu::OnGui() {
  // Runs once, so a player setting changed outside the menu afterwards does not recolour its
  // toggle.
  if (!initSyles) {
    GuiSkin& skin = Gui::Skin();
    toggleButtonStyle1 = toggleButtonStyle2 = toggleButtonStyle3 = mainButtonSyle = mapButtonStyle = skin.button;
    titleStyle = skin.box;
    if (npcGoupsNull) {
      Paint(mapButtonStyle, kGray);
    } else {
      mapButtonStyle.normal.textColor = btnTextColor;
      mapButtonStyle.active.textColor = btnTextColor;
      mapButtonStyle.hover.textColor = kWhite;
    }
    skin.font = font;
    Paint(toggleButtonStyle1, FPSPlayerComponent->invulnerable ? btnActiveTextColor : kGray);
    WeaponPivot* pivot = Pivot();
    Paint(toggleButtonStyle3, pivot && pivot->freeAimZoom ? btnActiveTextColor : kGray);
    Paint(toggleButtonStyle2, hungerThirstActive ? btnActiveTextColor : kGray);
    initSyles = true;
  }

  Gui::SetTint(GuiTint);
  mainButtonSyle.normal.textColor = btnTextColor;
  mainButtonSyle.active.textColor = btnTextColor;
  mainButtonSyle.hover.textColor = kWhite;
  const float W = static_cast<float>(Screen::Width()), H = static_cast<float>(Screen::Height());
  int buttonFont = fontSize, titleFont = titleFontSize;
  // With the default factors a 1920x1080 screen gives buttons 595.2 wide and 81 high with a font
  // size of 48; both font sizes follow the width.
  if (scaleWithScreenSize) {
    buttonHeightAmt = buttonHeightScaled * H;
    buttonWidthAmt = buttonWidthScaled * W;
    buttonFont = num::RoundToInt(fontSizeScaled * W);
    titleFont = num::RoundToInt(titleFontSizeScaled * W);
  } else {
    buttonHeightAmt = buttonHeight;
    buttonWidthAmt = buttonWidth;
  }
  for (GuiStyle* s : {&toggleButtonStyle1, &toggleButtonStyle2, &toggleButtonStyle3, &mainButtonSyle, &mapButtonStyle})
    s->fontSize = buttonFont;
  titleStyle.fontSize = titleFont;
  titleStyle.normal.textColor = kWhite;
  const float bh = buttonHeightAmt, bw = buttonWidthAmt, sp = buttonSpacing;
  // Centres the two columns and the gap between them on menuPosH. For a width of 1920, buttons of
  // 595.2 and a spacing of 10, the left column starts at 359.8 and the right one at 965, either
  // side of 960.
  buttonH = menuPosH * W - bw - 0.5f * sp;
  buttonV = menuPosV * H;

  // Six rows high: the title, then five rows of buttons, with the last spacing left as the bottom
  // margin.
  const Rect panel{buttonH - sp, buttonV - bh - sp, 2 * bw + 3 * sp, 6 * (bh + sp)};
  // The skin's box is see-through: play is dimmed and the panel backed, so the HUD does not read
  // through the buttons.
  Gui::DrawTexture({0, 0, W, H}, AssetLibrary::Find<Texture>("#000000a6"));
  Gui::DrawTexture(panel, AssetLibrary::Find<Texture>("#151a15"));
  Gui::Box(panel, "");
  Gui::Box({buttonH - sp, buttonV - bh - sp, 2 * bw + 3 * sp, bh}, "Quarrystone - Main Menu", titleStyle);
  auto row = [&](int k) { return buttonV + k * (bh + sp); };
  const float left = buttonH, right = buttonH + bw + sp;
  PlayerCharacter& player = *FPSPlayerComponent;

  // A pad's B resumes, as the menu has no back button of its own.
  if (Gui::BackButton({left, row(0), bw, bh}, "Resume Game", mainButtonSyle)) {
    resumePress = true;
    PlayButtonFx(buttonClickFx, buttonFxVol);
  }
  if (Gui::Button({left, row(1), bw, bh}, "Restart Map", mainButtonSyle)) {
    player.RestartMap();
    PlayButtonFx(buttonClickFx, buttonFxVol);
    SetEnabled(false);
  }
  const char* maps[] = {"Story Mode", "Faction War", "Wave Survival"};
  for (int i = 0; i < 3; ++i) {
    if (!Gui::Button({left, row(2 + i), bw, bh}, maps[i], mapButtonStyle)) continue;
    if (npcGoupsNull) {
      PlayButtonFx(beepClickFx, beepFxVol);
    } else {
      // Stored before the restart, because OnStart picks the group from this value.
      Store::SetInt("Game Type", i);
      player.RestartMap();
      PlayButtonFx(buttonClickFx, buttonFxVol);
      SetEnabled(false);
    }
  }
  if (Gui::Button({right, row(0), bw, bh}, "Give All Weapons", mainButtonSyle)) {
    player.GiveAllWeapons();
    PlayButtonFx(giveAllClickFx, giveAllFxVol);
  }
  if (Gui::Button({right, row(1), bw, bh}, "Invulnerable", toggleButtonStyle1)) {
    if (player.invulnerable) {
      PlayButtonFx(beepClickFx, beepFxVol);
      player.invulnerable = false;
      Paint(toggleButtonStyle1, kGray);
    } else {
      player.invulnerable = true;
      PlayButtonFx(invulClickFx, invulFxVol);
      Paint(toggleButtonStyle1, btnActiveTextColor);
    }
  }
  if (Gui::Button({right, row(2), bw, bh}, "Hunger and Thirst", toggleButtonStyle2)) {
    // The menu's own flag decides, not the player's two, so one click always leaves hunger and
    // thirst in the same state.
    if (hungerThirstActive) {
      hungerThirstActive = false;
      player.hungerEnabled = false;
      player.thirstEnabled = false;
      PlayButtonFx(beepClickFx, beepFxVol);
      Paint(toggleButtonStyle2, kGray);
    } else {
      PlayButtonFx(buttonClickFx, buttonFxVol);
      player.hungerEnabled = true;
      player.thirstEnabled = true;
      player.UpdateHunger(-player.maxHunger);
      player.UpdateThirst(-player.maxThirst);
      hungerThirstActive = true;
      Paint(toggleButtonStyle2, btnActiveTextColor);
    }
  }
  if (Gui::Button({right, row(3), bw, bh}, "Free Aim Zooming", toggleButtonStyle3)) {
    WeaponPivot* pivot = Pivot();
    if (!pivot) return;
    pivot->ToggleFreeAimZoom();
    // Read after the toggle, so the sound and colour follow the state the pivot really took.
    if (pivot->freeAimZoom) {
      PlayButtonFx(buttonClickFx, buttonFxVol);
      Paint(toggleButtonStyle3, btnActiveTextColor);
    } else {
      PlayButtonFx(beepClickFx, beepFxVol);
      Paint(toggleButtonStyle3, kGray);
    }
  }
  if (Gui::Button({right, row(4), bw, bh}, "Exit Game", mainButtonSyle)) {
    // Puts the scenario back to the first group for the next run.
    Store::SetInt("Game Type", 0);
    PlayButtonFx(buttonClickFx, buttonFxVol);
    Application::Quit();
  }
}

}  // namespace rw
