#pragma once
// The mission controller of a gameplay scene: the intro's wait, the briefing that freezes play
// until the play button, pause, the delayed hand-over to the end dialogs, and the exits.
#include "platform/Audio.h"
#include "platform/Behaviour.h"
#include "platform/GameObject.h"

namespace rw {

class GameManager1 : public Behaviour {
 public:
  static inline Ref<GameManager1> instance;

  Ref<GameObject> PlayButton;
  float TimeDelay = 0;
  Ref<AudioClip> buttonSound;
  bool GamePlayed = false;
  int addcall = 0;
  float time = 0;
  bool restart = false;

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnQuit() override;

  void StratGameAfterIntro();
  void StartGame();
  void StartTheGamePlay();
  void OnTapPause();
  void OnTapResume();
  void OnTapRestart();
  void OnTapMain();
  void OnTapNext();
  void OnFailAfter(float time);
  void OnFail();
  void OnSuccessAfter();
  void OnSuccessAfter(int NoNext);
  void OnSuccess();
  void ShowAltAddsAfter();
  void ShowAltAdds();
  void OnSuccessRate();
  void OnRated();
  void OnLater();
  void closeCAdds();

 private:
  Routine StartRoutine_();
};

}  // namespace rw
