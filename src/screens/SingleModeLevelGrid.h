#pragma once
// What the single-mode level grids (modes 2, 3 and 4) share: one mode's ten levels, level
// numbers from that mode's tens, "GamePlay" 10 seconds after a level is pressed, and a back
// button that steps back as many scenes as the mode's number.
#include <string>

#include "platform/Audio.h"
#include "platform/Behaviour.h"
#include "platform/GameObject.h"

namespace rw {

class SingleModeLevelGrid : public Behaviour {
 public:
  Ref<GameObject> loading;
  Ref<GameObject> back;
  Ref<GameObject> backBtn;
  Ref<AudioClip> buttonSound;
  int levelOpen = 0;
  List<Ref<GameObject>> levelsContent;

  void OnStart() override;
  void OnFrame() override;

  void OnBtnBack();
  void OnBtnLevel1() { PressLevel(0); }
  void OnBtnLevel2() { PressLevel(1); }
  void OnBtnLevel3() { PressLevel(2); }
  void OnBtnLevel4() { PressLevel(3); }
  void OnBtnLevel5() { PressLevel(4); }
  void OnBtnLevel6() { PressLevel(5); }
  void OnBtnLevel7() { PressLevel(6); }
  void OnBtnLevel8() { PressLevel(7); }
  void OnBtnLevel9() { PressLevel(8); }
  void OnBtnLevel10() { PressLevel(9); }
  void OnLoading();
  void NextScene();

 protected:
  // mode 2 .. 4: its open-level key "TankN", level numbers from (N - 1) * 10, back N scenes.
  explicit SingleModeLevelGrid(int mode) : mode_(mode) {}

 private:
  void PressLevel(int levelInMode);
  std::string OpenCountKey() const;
  int mode_;
};

}  // namespace rw
