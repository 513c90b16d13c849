/*
 * Drives the flight display from the player's aircraft, its weapons and the scene's GameManager.
 * Mode picks what an OnGui pass does: 0 plays, 1 waits to show the failure dialog, 2 pauses.
 * FindPlayer fills the references that Playing reads, so it has to run first, and Playing repeats
 * it when the aircraft is gone.
 */
#include "combat/GameUI.h"

#include <cmath>
#include <string>

#include "mission/GameDialogs.h"
#include "mission/GameManager1.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Numeric.h"
#include "platform/Objects.h"
#include "platform/Scenes.h"
#include "platform/Time.h"

namespace rw {

void GameUI::FindPlayer() {
  game = FindObjectOfType<GameManager>();
  play = FindObjectOfType<FlightControl>();
  weapon = play->GetComponent<WeaponControl>();
}

void GameUI::OnStart() {
  FindPlayer();
  Log::Write(std::to_string(weapon->currentWeapon));
}

void GameUI::OnGui() {
  if (skin) Gui::SetSkin(skin);
  switch (Mode) {
    case 2: PausePanel(); break;
    case 1:
      // One pending call is enough for the dialog to show 2 s after game over; scheduling one
      // per pass would pile up calls for as long as the frozen dialog stays open.
      if (!IsCallPending("death")) CallLater("death", 2);
      break;
    case 0: Playing(); break;
    default: break;
  }
}

void GameUI::Playing() {
  if (!play) {
    FindPlayer();
    return;
  }
  play->active = true;
  // This is the skin's own style, so changes outlast the method; the size is left at 16 and the
  // alignment at upper left.
  GuiStyle& label = Gui::Skin().label;
  label.alignment = TextAnchor::UpperLeft;
  label.fontSize = 30;
  // Kills beyond the total leave the text alone: with totalenemies at 5, a sixth kill still reads
  // 5/5.
  if (game->Killed <= totalenemies) killedtext->text = std::to_string(game->Killed) + "/" + std::to_string(totalenemies);
  label.alignment = TextAnchor::UpperRight;
  healthtext->text = std::to_string(Ref<AircraftHealth>(play->GetComponent<AircraftHealth>())->hitPoints);
  label.fontSize = 16;

  // i is the slot whose icon lights up next, so this block runs once per switch and expects
  // weapons to advance one at a time through four slots. Starting with i = 1, choosing weapon 1
  // hides icon 0, shows icon 1 and sets i to 2. After slot 3 it wraps to 0, whose turn hides icon
  // 3.
  if (i == weapon->currentWeapon) {
    weaponicons[i != 0 ? i - 1 : 3]->SetActive(false);
    Reloadingtext->SetEnabled(false);
    weaponicons[i]->SetActive(true);
    Ref<AudioSource>(GetComponent<AudioSource>())->PlayOneShot(buttonsound);
    i = i + 1 == 4 ? 0 : i + 1;
  }
  label.alignment = TextAnchor::UpperRight;

  Launcher& l = *weapon->launchers[weapon->currentWeapon];
  if (l.ammo <= 0 && l.reloadProgress > 0) {
    if (l.infiniteAmmo) {
      Reloadingtext->SetEnabled(false);
    } else {
      Reloadingtext->SetEnabled(true);
      // reloadProgress is the share still to go: 0.25 shows 75%, and 0.02 gives 98, which hides
      // the text.
      const std::int32_t p = num::FloorToInt((1.0f - l.reloadProgress) * 100.0f);
      Reloadingtext->text = "Reloading " + std::to_string(p) + "%";
      if (p >= 97) Reloadingtext->SetEnabled(false);
    }
  } else if (l.infiniteAmmo) {
    ammotext->SetEnabled(false);
  } else {
    ammotext->SetEnabled(true);
    Reloadingtext->SetEnabled(false);
    ammotext->text = std::to_string(l.ammo);
  }
  label.alignment = TextAnchor::UpperLeft;
}

void GameUI::PausePanel() {
  // Playing sets this back to true on its first pass after Mode returns to 0.
  if (play) play->active = false;
  Cursor::SetLocked(false);
  Time::SetScale(0);
  Gui::Skin().label.alignment = TextAnchor::MiddleCenter;
  const int w = Screen::Width(), h = Screen::Height();
  auto f = [](int v) { return static_cast<float>(v); };
  Gui::Label({0, f(h / 2 + 10), f(w), 30}, "Pause");
  // Without its logo the panel still offers its buttons, so the player is never stuck here.
  if (Texture* logo = Logo.Get())
    Gui::DrawTexture({f(w / 2 - logo->width / 2), f(h / 2 - 150), f(logo->width), f(logo->height)}, Logo);
  if (Gui::BackButton({f(w / 2 - 150), f(h / 2 + 50), 300, 40}, "Resume")) {
    Mode = 0;
    Time::SetScale(1);
  }
  if (Gui::Button({f(w / 2 - 150), f(h / 2 + 100), 300, 40}, "Main menu")) {
    // The scale is restored here too, so the menu is not entered with time stopped.
    Time::SetScale(1);
    Mode = 0;
    Scenes::Load("Mainmenu");
  }
}

// OnGui schedules this by its name, so the string there has to match.
void GameUI::death() { GameDialogs::instance->Dia_Failed(); }

}  // namespace rw
