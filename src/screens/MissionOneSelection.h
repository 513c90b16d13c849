#pragma once
// The combined level grid of "Mission 1": one canvas per selected mode, ten levels each,
// levels 1 .. "TankN" open. A level loads "GamePlay 1" in mode 1 and "GamePlay 2" otherwise.
#include "platform/Audio.h"
#include "platform/Behaviour.h"
#include "platform/GameObject.h"

namespace rw {

class Registry;

class MissionOneSelection : public Behaviour {
 public:
  Ref<GameObject> back;
  Ref<GameObject> loading;
  Ref<GameObject> button_back;
  Ref<AudioClip> buttonSound;
  Ref<GameObject> levelSelectionCanvas1;
  Ref<GameObject> levelSelectionCanvas2;
  Ref<GameObject> levelSelectionCanvas3;
  Ref<GameObject> levelSelectionCanvas4;
  List<Ref<GameObject>> levelsContent1;
  List<Ref<GameObject>> levelsContent2;
  List<Ref<GameObject>> levelsContent3;
  List<Ref<GameObject>> levelsContent4;

  void OnStart() override;
  void OnFrame() override;

  void OnBtnBack();
  void OnBtnLevel1();
  void OnBtnLevel2();
  void OnBtnLevel3();
  void OnBtnLevel4();
  void OnBtnLevel5();
  void OnBtnLevel6();
  void OnBtnLevel7();
  void OnBtnLevel8();
  void OnBtnLevel9();
  void OnBtnLevel10();
  void OnLoading();
  void NextScene();

 private:
  friend void RegisterScreenTypes(Registry& r);
  // Levels 2 .. 10: the load comes from the delayed NextScene, after the panel has shown.
  void PressLevel(int levelNumber);

  int levelOpenMode1 = 0;
  int levelOpenMode2 = 0;
  int levelOpenMode3 = 0;
  int levelOpenMode4 = 0;
};

}  // namespace rw
