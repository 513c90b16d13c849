#include "mission/AutoplayDirector.h"

#include <cstdio>
#include <string>

#include "mission/GameDialogs.h"
#include "mission/GameManager1.h"
#include "mission/TimeController.h"
#include "platform/AutoPilot.h"
#include "platform/Flight.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Objects.h"
#include "platform/Player.h"
#include "platform/Scenes.h"
#include "platform/Time.h"
#include "platform/UI.h"

namespace rw {

namespace {

constexpr const char* kObjectName = "Autoplay";

// Usable and shown: what a person could press.
Button* Pressable(GameObject* o) {
  if (!o || !o->ActiveInHierarchy()) return nullptr;
  auto* b = o->GetComponent<Button>();
  return b && b->IsUsable() ? b : nullptr;
}

// A finger on the middle of the button, as a person presses it.
void TapOn(Button& b) {
  if (auto* rt = b.GetComponent<RectTransform>()) {
    const Rect r = rt->ScreenRect();
    BotInput::Tap({r.x + r.width / 2, r.y + r.height / 2});
  }
}

// The button of a dialog that calls the operation.
Button* DialogButton(GameObject* panel, const char* op) {
  if (!panel) return nullptr;
  for (Button* b : panel->GetComponentsInChildren<Button>()) {
    if (!b->IsUsable()) continue;
    for (const UiCall& c : b->onClick)
      if (c.op == op) return b;
  }
  return nullptr;
}

}  // namespace

void AutoplayDirector::Ensure() {
  if (FindObjectOfType<AutoplayDirector>(true)) return;
  GameObject& go = CreateObject(kObjectName);
  KeepOnLoad(go);
  go.AddComponent<AutoplayDirector>();
}

void AutoplayDirector::Finish(bool won, const char* why) {
  outcome = won ? 1 : -1;
  const float left = TimeController::instance ? TimeController::instance->remainingTime : 0;
  char line[160];
  std::snprintf(line, sizeof line, "autoplay: %s (%s), %.1f seconds left", won ? "won" : "lost", why, left);
  Log::Write(line);
  if (Autoplay::exitOnOutcome) {
    Application::SetExitStatus(won ? 0 : 1);
    Application::Quit();
  }
}

void AutoplayDirector::OnFrame() {
  const bool on = Autoplay::On();
  // Only a change of the switch takes the controls away; a script may fly the bot by hand.
  if (on || applied_) {
    for (AutoPilot* bot : FindObjectsOfType<AutoPilot>(true))
      if (bot->Enabled() != on) bot->SetEnabled(on);
    for (FlightControl* f : FindObjectsOfType<FlightControl>(true))
      if (f->active) f->autopilot = on;
  }
  applied_ = on;
  if (!on) return;

  // A new scene (or the same one again): a new mission to play.
  const double since = Time::SinceSceneLoad();
  if (sceneSeen_ != Scenes::ActiveIndex() || since < lastSince_) {
    outcome = 0;
    buttonClock = dialogClock = 0;
    deathToDialog = -1;
    diedAt_ = -1;
    missionless_ = 0;
  }
  sceneSeen_ = Scenes::ActiveIndex();
  lastSince_ = since;

  if (PlayerCharacter* player = PlayerCharacter::instance.Get()) {
    if (!player->GetComponent<AutoPilot>()) player->Owner().AddComponent<AutoPilot>();
    if (player->dead && diedAt_ < 0) diedAt_ = Time::SinceSceneLoad();
  }

  const float dt = Time::UnscaledDelta();
  GameDialogs* dialogs = GameDialogs::instance.Get();
  GameManager1* mission = GameManager1::instance.Get();
  if (!dialogs || !mission) {
    // Headless, a scene with nothing to win would run for ever.
    missionless_ += dt;
    if (Autoplay::exitOnOutcome && missionless_ > 5) {
      Log::Write("autoplay: the scene \"" + Scenes::ActiveName() + "\" has no mission to play");
      Application::SetExitStatus(2);
      Application::Quit();
    }
    return;
  }

  if (outcome == 0) {
    if (dialogs->successPanel && dialogs->successPanel->ActiveInHierarchy()) {
      Finish(true, "success dialog");
    } else if (dialogs->failedPanel && dialogs->failedPanel->ActiveInHierarchy()) {
      if (diedAt_ >= 0) deathToDialog = static_cast<float>(Time::SinceSceneLoad() - diedAt_);
      Finish(false, diedAt_ >= 0 ? "the player died" : "failure dialog");
    } else if (Autoplay::exitOnOutcome && Time::SinceSceneLoad() > giveUpAfter) {
      Finish(false, "no end in sight");
    }
  }

  // The briefing waits for its play button.
  if (Button* play = Pressable(mission->PlayButton.Get()); play && outcome == 0) {
    buttonClock += dt;
    if (buttonClock >= tapDelay) {
      TapOn(*play);
      buttonClock = 0;
    }
    return;
  }
  if (outcome == 0 || !Autoplay::continueAfterWin) return;

  // A demo goes on: the next level after a win, the same one again after a loss.
  dialogClock += dt;
  if (dialogClock < nextDelay) return;
  Button* next = outcome > 0 ? DialogButton(dialogs->successPanel.Get(), "OnTapNext")
                             : DialogButton(dialogs->failedPanel.Get(), "OnTapRestart");
  if (next) {
    TapOn(*next);
    dialogClock = 0;
  }
}

}  // namespace rw
