#include "mission/GameManager1.h"

#include "mission/GameDialogs.h"
#include "mission/MissionShared.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Numeric.h"
#include "platform/Objects.h"
#include "platform/Reflect.h"
#include "platform/Scenes.h"
#include "platform/Time.h"
#include "progress/SettingsStore.h"

namespace rw {

void GameManager1::OnCreate() {
  addcall = 0;
  restart = false;
  instance = this;
}

void GameManager1::OnStart() { StartRoutine(StartRoutine_()); }

Routine GameManager1::StartRoutine_() {
  co_await WaitSeconds(0.5);
  Log::Write("StartGame");
  StratGameAfterIntro();
  Log::Write("Start Game After Intro");
}

namespace {

// Whether the player kit's options menu is there to answer the menu key (its PlayerControls
// opens it); until a scene has one, the menu key pauses.
bool KitMenuAnswersEscape() {
  const TypeInfo* player = Registry::Get().Find("PlayerCharacter");
  const TypeInfo* menu = Registry::Get().Find("MainMunu");
  if (!player || !menu) return false;
  bool havePlayer = false, haveMenu = false;
  for (Component* c : AllComponents(true)) {
    if (!c->Type()) continue;
    if (c->Type()->IsA(player) && c->IsActiveAndEnabled()) havePlayer = true;
    if (c->Type()->IsA(menu)) haveMenu = true;
  }
  return havePlayer && haveMenu;
}

}  // namespace

// The desktop's keys during play: P pauses; Escape, the menu key, pauses too until the
// player kit's options menu takes it. Switch the menu key here.
void GameManager1::OnFrame() {
  if (Time::Scale() <= 0) return;
  const bool pause = Input::GetKeyDown("P");
  const bool menuKey = Input::GetKeyDown("Escape") || Input::GetButtonDown("Menu");  // a pad's Start
  if (pause || (menuKey && !KitMenuAnswersEscape())) OnTapPause();
}

void GameManager1::OnQuit() { SettingsStore::WriteInt("InventoryStoredToLoad", 1); }

void GameManager1::StratGameAfterIntro() {
  GameDialogs& d = *GameDialogs::instance;
  Show(d.RccCanvas, false);
  Show(d.PauseBtn, false);
  Log::Write("dgdghdfsuigy");
  Show(PlayButton, true);
  Time::SetScale(0);
}

void GameManager1::StartGame() {
  PlayOnOwnSource(*this, buttonSound);
  StartTheGamePlay();
  GameDialogs& d = *GameDialogs::instance;
  Show(d.RccCanvas, true);
  Show(d.PauseBtn, true);
  Log::Write("Mission Statement OFF");
  // The briefing goes once play begins.
  if (PlayButton) PlayButton->SetActive(false);
}

void GameManager1::StartTheGamePlay() {
  Time::SetScale(1);
  GameDialogs::instance->ShowUI();
  GamePlayed = true;
}

void GameManager1::OnTapPause() {
  GameDialogs::instance->ClearUI();
  Time::SetScale(0);
  GameDialogs::instance->Dia_Paused();
}

void GameManager1::OnTapResume() {
  Time::SetScale(1);
  GameDialogs::instance->Dia_Resume();
}

void GameManager1::OnTapRestart() {
  if (restart) return;
  restart = true;
  Time::SetScale(1);
  GameDialogs::instance->Btn_Restart();
  Scenes::LoadInBackground(Scenes::ActiveName());
}

void GameManager1::OnTapMain() {
  GameDialogs::instance->Btn_Main();
  // Left at 0 from a pause or an end dialog, the menu's screens that wait in game time (the free
  // battle, the single-mode grids) would never load.
  Time::SetScale(1);
  Scenes::Load("MainMenu");
}

void GameManager1::OnTapNext() {
  GameDialogs::instance->Btn_Next();
  Time::SetScale(1);
}

void GameManager1::OnFailAfter(float seconds) { CallLater("OnFail", seconds); }

void GameManager1::OnFail() { GameDialogs::instance->Dia_Failed(); }

void GameManager1::OnSuccessAfter() {
  Show(GameDialogs::instance->PauseBtn, false);
  CallLater("OnSuccess", 5);
}

void GameManager1::OnSuccessAfter(int NoNext) {
  GameDialogs& d = *GameDialogs::instance;
  Show(d.mobileControls, false);
  Show(d.PauseBtn, false);
  CallLater("OnSuccess", 5);
}

void GameManager1::OnSuccess() { GameDialogs::instance->Dia_Success(); }

void GameManager1::ShowAltAddsAfter() {
  GameDialogs& d = *GameDialogs::instance;
  Show(d.mobileControls, false);
  Show(d.PauseBtn, false);
  int rateSeen = SettingsStore::ReadInt("RateSeen");
  bool rated = SettingsStore::ReadInt("Rated") == 1;
  if (addcall == 2) {
    if (rateSeen < 2 && !rated) {
      Log::Write("rateShow");
      CallLater("OnSuccessRate", 5);
    } else {
      CallLater("ShowAltAdds", 5);
    }
  } else if (addcall == 5) {
    CallLater(rateSeen <= 1 && !rated ? "OnSuccessRate" : "ShowAltAdds", 5);
  } else {
    CallLater("ShowAltAdds", 5);
  }
}

void GameManager1::ShowAltAdds() { addcall = num::Add(addcall, 1); }

void GameManager1::OnSuccessRate() {}

void GameManager1::OnRated() {
  GameDialogs::rateUsFlag = true;
  SettingsStore::WriteInt("Rated", 1);
}

void GameManager1::OnLater() { SettingsStore::WriteInt("RateSeen", num::Add(SettingsStore::ReadInt("RateSeen"), 1)); }

void GameManager1::closeCAdds() {
  GameDialogs& d = *GameDialogs::instance;
  if (d.mobileControls) Show(d.mobileControls, true);
  Show(d.PauseBtn, true);
  Time::SetScale(1);
}

}  // namespace rw
