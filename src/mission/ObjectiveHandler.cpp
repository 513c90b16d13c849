/*
 * Runs the level's objectives in order. A kill report or a Progressed call moves Progress on;
 * while objectives remain, OnFrame fades the image in, swaps the objects at full cover and fades
 * out again. After the last objective GameManager1 is asked for the success instead. OnStart has
 * to choose entry first, because the other steps index AllObjectives with it.
 */
#include "mission/ObjectiveHandler.h"

#include "mission/GameManager1.h"
#include "mission/MissionShared.h"
#include "platform/Format.h"
#include "platform/Log.h"
#include "platform/Numeric.h"
#include "platform/Shooting.h"
#include "platform/Time.h"
#include "progress/GlobalScripts.h"

namespace rw {

void ObjectiveHandler::OnCreate() { instance = this; }

void ObjectiveHandler::OnStart() {
  Started = false;
  currentLevel = GlobalScripts::LevelInMode();
  entry = LevelEntry(AllObjectives.Count(), currentLevel);
  // One starting count serves every level of the scene; the kill counter takes its first total
  // before the list begins, so it takes this level's first wave instead.
  if (entry >= 0 && entry < AllObjectives.Count() && AllObjectives[entry].All.Count() > 0 &&
      AllObjectives[entry].All[0].type == ObjectiveTypes::Kill)
    Enemies = CountOf(AllObjectives[entry].All[0]);
}

// Has no range check of its own: entry must be valid and Progress below the number of objectives.
Objective& ObjectiveHandler::Current() { return AllObjectives[entry].All[Progress]; }

void ObjectiveHandler::InitObjeiveMech() {
  Progress = 0;
  Started = true;
  Objective& first = Current();
  if (first.type == ObjectiveTypes::Kill) Enemies = CountOf(first);
  for (AssociatedObject& a : first.AsociatedObjects) Show(a.AObject, true);
}

void ObjectiveHandler::EnemyKilled() {
  // Scheduled before the checks below, so even a report that is then ignored sets the latch later.
  CallLater("setcheck", 3);
  // Once every objective is done a report changes nothing.
  if (Progress >= AllObjectives[entry].All.Count()) return;
  if (Current().type != ObjectiveTypes::Kill) return;
  // With Enemies at 2, the first report leaves 1 and returns; the second reaches 0 and completes
  // the objective.
  Enemies = num::Sub(Enemies, 1);
  if (Enemies > 0) return;
  CompleteObjective();
}

void ObjectiveHandler::Progressed() { CompleteObjective(); }

void ObjectiveHandler::CompleteObjective() {
  // Moves on before the fade starts, which is why OutOfViewProcess finds the finished objective at
  // Progress - 1.
  Progress = num::Add(Progress, 1);
  level_caseScenerio();
  if (Progress < AllObjectives[entry].All.Count()) {
    toFade->Owner().SetActive(true);
    fading = true;
    fadeIn = true;
    fadeOut = false;
  } else {
    GameManager1::instance->OnSuccessAfter();
  }
}

void ObjectiveHandler::level_caseScenerio() {
  if (currentLevel == 0) Log::Write("Current " + Format::Int(Progress));
}

void ObjectiveHandler::OnFrame() {
  if (!Started || !fading) return;
  if (fadeIn)
    FadingIn();
  else if (fadeOut)
    FadingOut();
}

void ObjectiveHandler::FadingIn() {
  Image& image = *toFade;
  if (image.color.a >= 1) {
    fadeIn = false;
    fadeOut = true;
    // The swap waits for an opaque image, so the player does not see objects appear or vanish.
    OutOfViewProcess();
  } else {
    image.color.a += Time::Delta();
  }
}

void ObjectiveHandler::FadingOut() {
  Image& image = *toFade;
  if (image.color.a <= 0) {
    fadeOut = false;
    fading = false;
    fadeIn = false;
    image.Owner().SetActive(false);
  } else {
    image.color.a -= Time::Delta();
  }
}

void ObjectiveHandler::OutOfViewProcess() {
  List<Objective>& all = AllObjectives[entry].All;
  // Hiding comes before showing, so an object listed in both objectives ends up shown.
  for (AssociatedObject& a : all[Progress - 1].AsociatedObjects)
    if (a.DisableOnNext) Show(a.AObject, false);
  Objective& now = all[Progress];
  for (AssociatedObject& a : now.AsociatedObjects) Show(a.AObject, true);
  if (now.type == ObjectiveTypes::Kill) Enemies = CountOf(now);
}

void ObjectiveHandler::checklastobjective(std::string text) {
  lastcheckpointtext->text = std::move(text);
  CallLater("on_highlightedtext", 3);
  CallLater("off_highlightedtext", 15);
}

void ObjectiveHandler::settextontext(std::string settext) {
  lastcheckpointtext->text = std::move(settext);
  CallLater("on_highlightedtext", 0.1);
  CallLater("off_highlightedtext", 5);
}

void ObjectiveHandler::on_highlightedtext() { ParentObject(*lastcheckpointtext).SetActive(true); }

void ObjectiveHandler::off_highlightedtext() { ParentObject(*lastcheckpointtext).SetActive(false); }

void ObjectiveHandler::setcheck() {
  BulletHitTarget::reportLatch = true;
  Log::Write("Check= true");
}

}  // namespace rw
