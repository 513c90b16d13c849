#pragma once
// The first-person player kit as the game sees it: the player with its hit points, needs and
// pause-menu bookkeeping, its weapons by kit slot, the weapon pivot and the camera rig. Its
// non-player characters are declared in platform/Npc.h.
#include <string>

#include "platform/Asset.h"
#include "platform/Audio.h"
#include "platform/Behaviour.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Npc.h"
#include "platform/UI.h"

namespace rw {

// On the player's object, which carries the tag "Player".
class PlayerCharacter : public Behaviour {
 public:
  // The player of the loaded scene.
  static inline Ref<PlayerCharacter> instance;

  float hitPoints = 100;
  float maxHitPoints = 100;
  // The hit points at which the health bar is full; its fill is hitPoints / healthBarFull.
  float healthBarFull = 100;
  // The scene's hit points by level within the mode, for the level numbers the kit's own table
  // leaves to the scene; empty keeps hitPoints.
  List<float> levelHitPoints;
  Ref<Image> healthBar;  // optional
  bool invulnerable = false;

  // Needs fall by their rate per second while enabled; an empty one hurts the player.
  bool hungerEnabled = false;
  bool thirstEnabled = false;
  float hunger = 100;
  float thirst = 100;
  float maxHunger = 100;
  float maxThirst = 100;
  float hungerRate = 0.5f;
  float thirstRate = 0.7f;
  float starveDamage = 5;  // hit points per second while a need is empty
  Ref<Image> hungerBar;    // optional fills: hunger / maxHunger, thirst / maxThirst
  Ref<Image> thirstBar;

  // The pause-menu contract: menuTime keeps the time scale the menu interrupted.
  float menuTime = 1;
  bool paused = false;
  bool menuShown = false;
  // Objects shown only when the stored "Game Type" is 2 (the wave HUD and warm-up text).
  List<Ref<GameObject>> waveUi;

  Ref<AudioClip> hurtSound;
  Ref<AudioClip> dieSound;
  // Drawn over the screen while the map restarts.
  float restartFadeTime = 0.5f;  // seconds
  float finalDeathDelay = 2;     // seconds of scaled time from the fatal hit to FinalDeath

  bool dead = false;
  float fadeAlpha = 0;
  bool restarting = false;

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnGui() override;
  void OnDestroy() override;

  // A hit: ignored while invulnerable or once dead.
  void ApplyDamage(float damage);
  // Adds (or with a negative amount removes) points, held within 0 .. the maximum.
  void UpdateHunger(float amount);
  void UpdateThirst(float amount);
  void GiveAllWeapons();
  // Fade to black, time scale 1, the active scene again.
  void RestartMap();
  void LoadActiveScene();
  // The end of the player: the mission's failure dialog.
  void FinalDeath();
  // The menu input: opens or closes the scene's options menu (when it allows it).
  void ToggleMenu();
  // The pause key: stops play without the menu, or lets it go on.
  void TogglePause();

  // The hit points the kit gives a level number, or -1 when the scene's stand.
  static float HitPointsForLevel(int levelIndex);

 private:
  void ShowHealth();
  float starveClock_ = 0;
};

// The weapons of the player, by kit slot (3 ShotGun, 5 AK47, 6 M4, 7 Snipper).
class PlayerWeapons : public Behaviour {
 public:
  static constexpr int kSlotCount = 10;
  List<Ref<GameObject>> slots;  // weapon objects by slot; empty entries are unused slots
  List<bool> owned;             // where the player holds the slot's weapon
  int firstWeapon = 6;          // the scene's first weapon
  int currentWeapon = -1;

  void OnCreate() override;
  void OnStart() override;

  // Draws the weapon of a slot when it is owned; false otherwise.
  bool Select(int slot);
  void Next();
  void Previous();
  bool Owns(int slot) const;
  void GiveAll();

 private:
  void Show(int slot);
};

// The pivot the weapons hang from; free-aim zooming lets the weapon lead the view while zoomed.
class WeaponPivot : public Behaviour {
 public:
  bool freeAimZoom = false;
  float swayAmount = 0.02f;  // metres of sway per unit of look input
  float swaySpeed = 8;
  float kickBack = 0;        // current recoil offset, metres (the gun adds to it)
  Vec3 restPosition{0, 0, 0};

  void OnCreate() override;
  void OnFrame() override;
  void ToggleFreeAimZoom();
  void Kick(float metres) { kickBack += metres; }
};

// The player's settings, kept in the store: look speed, inverted look, the volume, the touch
// controls and the frame-rate label. While the options menu is up it draws buttons beneath it to change them.
class PlayerSettings : public Behaviour {
 public:
  static constexpr const char* kSensitivityKey = "LookSensitivity";  // percent
  static constexpr const char* kInvertKey = "InvertY";               // 1 inverted
  static constexpr const char* kVolumeKey = "Volume";                // percent
  static constexpr const char* kTouchKey = "TouchControls";          // 1 on
  static constexpr const char* kFrameRateKey = "ShowFrameRate";      // 1 shown
  int sensitivity = 100;
  bool invertY = false;
  int volume = 100;
  bool touchControls = false;
  bool showFrameRate = false;
  // Shown while showFrameRate is on (the scene's frame-rate label); optional.
  Ref<GameObject> frameRateLabel;
  float rowTop = 0.78f;  // of the screen height

  void OnStart() override;
  void OnGui() override;
  // Reads the stored values (held in their ranges) and applies them.
  void Load();
  void Apply();
  void Save();
  void SensitivityUp();
  void SensitivityDown();
  void ToggleInvertY();
  void VolumeUp();
  void VolumeDown();
  void ToggleTouchControls();
  void ToggleFrameRate();
};

// On the main camera: names the player, follows its head with a bob while walking.
class CameraRig : public Behaviour {
 public:
  Ref<GameObject> player;
  float bobAmount = 0.04f;  // metres
  float bobFrequency = 1.8f;  // steps per second at walking speed
  Vec3 restPosition{0, 0.6f, 0};
  float bobPhase = 0;

  void OnCreate() override;
  void OnLateStep() override;
};

// The desktop and pad side of play on the player: holds the pointer while playing, keeps
// automatic guns firing while "Fire1" is held, and maps reload, weapon choice, zoom steps, run
// and the menu input. Touch play needs none of it.
class PlayerControls : public Behaviour {
 public:
  // The mouse as a finger on the on-screen controls, from the store (PlayerSettings): the window
  // then leaves the pointer free while playing.
  static bool touchControls;
  bool lockCursor = true;  // hold the pointer while playing
  // Slots chosen by the keys 1 to 4.
  List<int> numberSlots{6, 5, 7, 3};
  // Shown while the pointer is free: the on-screen controls, which a held pointer cannot reach.
  List<Ref<GameObject>> touchUi;
  // Shown unless play holds the pointer (the count by the FIRE button), set only when that
  // changes, so their own logic may still hide them in between.
  List<Ref<GameObject>> pointerFreeUi;
  bool pointerFreeShown = true;
  bool playing = false;
  bool holdingPointer = false;  // this component locked the pointer

  void OnFrame() override;
  void OnDisable() override;
};

// While shown, the player cannot walk or jump (the view still turns): a level's intro shows it so
// that nobody runs into the zombies before they are let loose.
class PlayerHold : public Behaviour {
 public:
  Ref<GameObject> player;  // the object tagged "Player" when unset

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Hold(bool on);
};

// The HUD's line on how to play, for the device in use: keys and mouse, a pad, or (touch) none,
// since the on-screen controls carry their own labels. On the hint's backing panel, whose
// image goes with the words.
class ControlsHint : public Behaviour {
 public:
  Ref<Text> hint;  // the first text at or below its object when unset
  std::string keyboardText;
  std::string padText;
  std::string touchText;

  void OnStart() override;
  void OnFrame() override;

 private:
  Ref<PlayerCharacter> player_;
};

}  // namespace rw
