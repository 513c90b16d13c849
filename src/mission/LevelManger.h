#pragma once
// Builds the level when a gameplay scene loads: the active mode's environment at its place, the
// level's object group, the player on the level's start marker; keeps the kill counter on the HUD.
#include <string>

#include "platform/Asset.h"
#include "platform/Behaviour.h"
#include "platform/GameObject.h"
#include "platform/UI.h"

namespace rw {

class ObjectiveHandler;

// The kill counter's "left / total". Each kill objective sets its count when it begins, so a
// count that rises, or a count set after the objective moved on (not the kill that moved it),
// is a new total; taken only once, the total stays the scene's first value whatever a level's
// waves hold ("4 / 3"). `fresh` takes the total on the first call.
struct KillTally {
  int& total;
  int& lastEnemies;
  int& lastProgress;
  int& totalProgress;
  bool& fresh;
  std::string Text(const ObjectiveHandler& objectives);
};

class LevelManger : public Behaviour {
 public:
  static inline Ref<LevelManger> Inatance;

  List<Ref<GameObject>> ActiveLevels1;
  List<Ref<GameObject>> ActiveLevels2;
  List<Ref<GameObject>> ActiveLevels3;
  List<Ref<GameObject>> ActiveLevels4;
  Ref<Text> textStatment;
  Ref<Text> textScore;
  Ref<Text> texttarget;
  Ref<GameObject> controls;
  List<Ref<GameObject>> PlayerposMode1;
  List<Ref<GameObject>> PlayerposMode2;
  List<Ref<GameObject>> PlayerposMode3;
  List<Ref<GameObject>> PlayerposMode4;
  List<Ref<GameObject>> fpsplayer;
  Ref<Template> Enviroment1;
  Ref<Template> Enviroment2;
  Ref<Template> Enviroment3;
  Ref<Template> Enviroment4;

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void resetPosition() {}

 private:
  friend struct MissionRegistry;
  void BuildMode(int mode);

  // The flight slice's score keeper; nothing here uses it.
  Ref<Behaviour> game;
  int remainder = 0;
  int totalenemies = 0;
  int lastEnemies = 0;    // the handler's count on the previous frame
  int lastProgress = 0;   // and its objective
  int totalProgress = 0;  // the handler's objective when the total was taken
  bool change = false;
  bool totalcheck = false;
  // The last mode built: every environment's layout stands at the world's middle, so an earlier
  // one gives way to it rather than overlap it.
  Ref<GameObject> builtEnv_;
  Ref<GameObject> builtGroup_;
};

}  // namespace rw
