#pragma once
// The objective list of the current level: kill objectives count down, a full-screen image
// fades between objectives while their objects swap, and the last one asks for the success.
#include <string>

#include "mission/Level.h"
#include "platform/Behaviour.h"
#include "platform/UI.h"

namespace rw {

class ObjectiveHandler : public Behaviour {
 public:
  static inline Ref<ObjectiveHandler> instance;

  List<Level> AllObjectives;
  Ref<Image> toFade;
  Ref<GameObject> malestretcher;
  int Progress = 0;
  int Enemies = 0;
  Ref<Text> enemytext;
  Ref<Text> lastcheckpointtext;

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;

  void InitObjeiveMech();
  void EnemyKilled();
  void Progressed();
  void level_caseScenerio();
  void checklastobjective(std::string text);
  void settextontext(std::string settext);
  void on_highlightedtext();
  void off_highlightedtext();
  void setcheck();
  void FadingIn();
  void FadingOut();
  void OutOfViewProcess();

 private:
  friend struct MissionRegistry;
  Objective& Current();
  void CompleteObjective();
  static int CountOf(const Objective& o) { return o.AsociatedObjects.Count(); }

  int currentLevel = 0;
  int entry = 0;  // currentLevel's place in AllObjectives (per mode when it holds each mode's own)
  bool Started = false;
  bool fading = false;
  bool fadeIn = false;
  bool fadeOut = false;
};

}  // namespace rw
