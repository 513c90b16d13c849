#pragma once
// The panels and HUD objects of a gameplay scene, and the end-of-mission dialogs: each shows at
// most once per scene, and the success dialog pays the mission's credits and opens the next level.
#include "platform/Audio.h"
#include "platform/Behaviour.h"
#include "platform/GameObject.h"
#include "platform/UI.h"

namespace rw {

class GameDialogs : public Behaviour {
 public:
  static inline Ref<GameDialogs> instance;
  static inline bool rateUsFlag = false;
  static inline bool isGameOver = false;
  static inline bool ads = false;

  Ref<GameObject> successPanel;
  Ref<GameObject> failedPanel;
  Ref<GameObject> pausedPanel;
  Ref<GameObject> GameControls;  // may be unassigned
  Ref<GameObject> commercialpanel;
  Ref<GameObject> PauseBtn;
  Ref<GameObject> mobileControls;
  Ref<GameObject> skipbtn;
  Ref<AudioClip> lvlComplete;
  Ref<AudioClip> lvlFail;
  Ref<AudioClip> buttonSound;
  Ref<GameObject> RccCanvas;
  List<Ref<GameObject>> RccCar;
  List<Ref<GameObject>> effects;
  Ref<Text> LevelScore;
  Ref<Text> TotalScore;

  void OnCreate() override;
  void OnStart() override;

  void ClearUI();
  void ShowUI();
  void Dia_Success();
  void Dia_Failed();
  void Dia_Paused();
  void Dia_Resume();
  void Dia_TimesUp();
  void Dia_CommercialBreak();
  void Btn_Main();
  void Btn_Restart();
  void Btn_Next();
  void Btn_Resume();
  void resetLevel();
  void ShowAdd() {}
  void HideBanner() {}
  void PlayGame() {}

  // The credits for seconds left and health: trunc(seconds x health / 5) in single precision,
  // never below 0 and held within the 32-bit range.
  static std::int32_t MissionCredits(float secondsLeft, float health);

 private:
  friend struct MissionRegistry;
  bool adsCheck = false;
  bool diaCalled = false;
  int score = 0;
  bool levelStart = false;
};

}  // namespace rw
