#pragma once
// The mission selection screen: environment choice, the mission list opened by "LevelOpen",
// and free battle, which loads "GamePlay" after a 10-second loading panel.
#include <string>

#include "platform/Audio.h"
#include "platform/Behaviour.h"
#include "platform/GameObject.h"

namespace rw {

class MissionSelection : public Behaviour {
 public:
  Ref<AudioClip> buttonSound;
  Ref<GameObject> loading;
  Ref<GameObject> bg;
  Ref<GameObject> scroll;
  Ref<GameObject> btns;
  Ref<GameObject> missions;
  Ref<GameObject> freebattle;
  List<Ref<GameObject>> levelsContent;
  int levelOpen = 0;

  static inline std::string levelLoaded;
  static inline int levelloadedNo = 0;

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;

  void OnBtnBack();
  void ChangeScene(std::string sceneName);
  void SelectWeather(int sneneNumber);
  void Missions();
  void FreeBattle();
  void OnLoading1();
  void NextScene();
};

}  // namespace rw
