/*
 * Declares the menu's scene objects and its button handlers, which share no state but those
 * objects and the stored mode flags.
 */
#pragma once
// The main menu: play, continue, the exit dialog and the mode panel that picks "Mode1" .. "Mode4".
#include "platform/Audio.h"
#include "platform/Behaviour.h"
#include "platform/GameObject.h"
#include "platform/UI.h"

namespace rw {

// A forward declaration is enough for the friend line below.
class Registry;

class MainMenu : public Behaviour {
 public:
  Ref<GameObject> mainMenu;
  // Shown in place of play, feedback and exitbt, which return when the player answers no.
  Ref<GameObject> dialogexit;
  Ref<GameObject> play;
  Ref<GameObject> ContinueBtn;
  Ref<GameObject> feedback;
  Ref<GameObject> exitbt;
  Ref<GameObject> playerobj1;
  Ref<AudioClip> buttonSound;
  Ref<GameObject> zombie1;
  Ref<Text> gamename;
  // Shown while mainMenu and zombie1 are hidden.
  Ref<GameObject> modePanel;

  static inline bool ads = false;
  // Static, so it outlives a single menu object; HorseSelection::OnStart sets it to true.
  static inline bool mainmenufirst = true;
  static inline bool adsalternative = true;

  void OnStart() override;

  void Play();
  void Continue();
  void FeedBack();
  void moreapps();
  void Exit();
  void ButtonYes();
  void ButtonNo();
  void mode1();
  void mode2();
  void mode3();
  void mode4();
  void modePlay();
  void modeBack();

 private:
  // Gives the registration function access to the private members.
  friend void RegisterScreenTypes(Registry& r);
  void Click();
  bool Exitadd = false;
};

}  // namespace rw
