/*
 * Builds the stored game mode's surroundings, places the player in them and keeps the zombie
 * counter up to date. Creation instantiates the environment, activates the level's group and moves
 * the player to its marker; start then resets the counter and writes the mission statement. Each
 * frame the tally compares the objective handler's numbers with those of the frame before.
 */
#include "mission/LevelManger.h"

#include "mission/ObjectiveHandler.h"
#include "platform/Format.h"
#include "platform/Log.h"
#include "platform/Objects.h"
#include "progress/GlobalScripts.h"
#include "progress/ProgressRules.h"
#include "progress/SettingsStore.h"

namespace rw {

void LevelManger::OnCreate() {
  totalcheck = true;
  for (int mode = 1; mode <= 4; ++mode)
    if (SettingsStore::ReadInt(ProgressRules::ModeKey(mode)) == 1) BuildMode(mode);
}

void LevelManger::BuildMode(int mode) {
  // Mode 3 sits beyond mode 4 in the world.
  static constexpr float kPlaceX[] = {0, 200, 600, 400};
  // These three tables and the x positions share the index mode - 1, so a new mode needs an entry
  // in each. Mode 3, at index 2, stands at x = 600.
  const Ref<Template>* env[] = {&Enviroment1, &Enviroment2, &Enviroment3, &Enviroment4};
  List<Ref<GameObject>>* groups[] = {&ActiveLevels1, &ActiveLevels2, &ActiveLevels3, &ActiveLevels4};
  List<Ref<GameObject>>* markers[] = {&PlayerposMode1, &PlayerposMode2, &PlayerposMode3, &PlayerposMode4};
  int i = mode - 1;
  // Two keys at 1 (after a return to the main menu): the player ends in the higher mode, whose
  // environment and level stand where the earlier ones do.
  if (builtEnv_) builtEnv_->SetActive(false);
  if (builtGroup_) builtGroup_->SetActive(false);
  builtEnv_ = &Instantiate(*env[i], Vec3{kPlaceX[i], 0, 0}, Quat{1, 0, 0, 0});
  remainder = GlobalScripts::LevelInMode();
  // The level within the mode picks both the group and the player's marker, so both lists must
  // have an entry at that index.
  builtGroup_ = (*groups[i])[remainder];
  builtGroup_->SetActive(true);
  Transform& marker = (*markers[i])[remainder]->GetTransform();
  Transform& player = fpsplayer[0]->GetTransform();
  player.SetPosition(marker.Position());
  player.SetRotation(marker.Rotation());
}

void LevelManger::OnStart() {
  totalcheck = true;
  remainder = GlobalScripts::LevelInMode();
  Inatance = this;
  change = false;
  Log::Write("Level is " + Format::Int(remainder));
  if (remainder >= 0 && remainder <= 10) textStatment->text = "Follow Map to Kill the Zombies in the Danger zone!";
}

// The total is retaken on the first call, when the count rises, or when it changes after progress
// has moved on and then held for a frame. Otherwise it stays: from 5, a fall to 3 reads "3 / 5",
// and a rise to 8 reads "8 / 8".
std::string KillTally::Text(const ObjectiveHandler& objectives) {
  const bool moved = objectives.Progress == lastProgress && objectives.Progress != totalProgress &&
                     objectives.Enemies != lastEnemies;
  if (fresh || objectives.Enemies > lastEnemies || moved) {
    total = objectives.Enemies;
    totalProgress = objectives.Progress;
    fresh = false;
  }
  // Stored after the comparison above, which needs the previous call's values.
  lastEnemies = objectives.Enemies;
  lastProgress = objectives.Progress;
  return Format::Int(objectives.Enemies) + " / " + Format::Int(total);
}

void LevelManger::OnFrame() {
  ObjectiveHandler& objectives = *ObjectiveHandler::instance;
  KillTally tally{totalenemies, lastEnemies, lastProgress, totalProgress, totalcheck};
  texttarget->text = tally.Text(objectives);
}

}  // namespace rw
