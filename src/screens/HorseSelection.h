#pragma once
// The character carousel: one model shown at a time, arrows and arrow keys step through them,
// characters up to "Playerselect1" show the continue button.
#include "platform/Audio.h"
#include "platform/Behaviour.h"
#include "platform/GameObject.h"
#include "platform/UI.h"

namespace rw {

class Registry;

class HorseSelection : public Behaviour {
 public:
  Ref<AudioClip> buttonSound;
  List<Ref<GameObject>> GOList;
  Ref<GameObject> nextbtn;
  int levelOpen = 0;
  Ref<GameObject> Selectbtn;
  Ref<Text> textselect;
  Ref<Transform> GOLocationSpot;

  void OnStart() override;
  void OnFrame() override;

  void ShowNext();
  void ShowPrevious();
  // Wraps one step past either end of GOList.
  void ShowID(int id);
  void ButtonBack();
  void ButtonNexLevel();

 private:
  friend void RegisterScreenTypes(Registry& r);
  int _currentID = 0;
};

}  // namespace rw
