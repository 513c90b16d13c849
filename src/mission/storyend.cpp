/*
 * Holds back the controls and HUD during the story, then hands over to play. OnStart hides the
 * controls and schedules the skip button, while OnFrame keeps the canvas and pause button hidden.
 * Touching an object tagged "End", by collision or trigger, runs skipall, which swaps story for
 * gameplay and, if fpschar is set, schedules delay to place it.
 */
#include "mission/storyend.h"

#include "mission/GameDialogs.h"
#include "mission/MissionShared.h"
#include "platform/Log.h"
#include "platform/Objects.h"
#include "platform/Physics.h"
#include "platform/Shooting.h"

namespace rw {

void storyend::OnStart() {
  controls = FindWithTag("controls");
  Show(controls, false);
  CallLater("Skipdelay", 1);
}

void storyend::Skipdelay() { Show(GameDialogs::instance->skipbtn, true); }

void storyend::OnFrame() {
  GameDialogs& d = *GameDialogs::instance;
  Show(d.RccCanvas, false);
  Show(d.PauseBtn, false);
}

void storyend::OnCollision(const Collision& collision) { Contact(collision.Object()); }

void storyend::OnTriggerEntry(Collider& other) { Contact(other.Owner()); }

void storyend::Contact(GameObject& other) {
  Log::Write("Collision is" + other.Name());
  if (other.CompareTag("End")) skipall();
}

void storyend::skipall() {
  GameDialogs& d = *GameDialogs::instance;
  Show(player, true);
  Show(story, false);
  Show(d.RccCanvas, true);
  Show(d.PauseBtn, true);
  // The player's own HUD and controls come on with the hand-over: the story has no briefing
  // whose play button would switch them on.
  GunHandling::drawGui = true;
  Show(controls, true);
  Show(gameplay, true);
  Show(d.skipbtn, false);
  if (fpschar) {
    Log::Write("delay in skip button");
    CallLater("delay", 0.1);
  }
}

void storyend::delay() {
  Transform& t = fpschar->GetTransform();
  t.SetParent(&player->GetTransform());
  // Placed after the parenting, so fpschar ends at standpos whatever the change of parent did to
  // its position.
  Transform& at = standpos->GetTransform();
  t.SetPosition(at.Position());
  t.SetRotation(at.Rotation());
}

}  // namespace rw
