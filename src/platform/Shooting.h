#pragma once
// The shooting kit as the game sees it: the first-person motor, the gun handling with its
// crosshair overlay (drawn while a shared flag allows it), the guns, the body-part hit relays,
// the score keeper, and bullet-hit targets that report a kill while a shared latch is set.
#include <functional>
#include <string>

#include "platform/Asset.h"
#include "platform/Audio.h"
#include "platform/Behaviour.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/UI.h"

namespace rw {

class Gun;
class WeaponPivot;

// Moves the player over its CharacterController: look, walk relative to facing, jump, gravity,
// head bob and footsteps. Inputs are set by the controls and applied in the motor's own step.
class FirstPersonMotor : public Behaviour {
 public:
  float walkSpeed = 4.5f;  // metres per second
  float runSpeed = 7.5f;
  float jumpSpeed = 5.5f;
  float gravity = 20;           // metres per second squared
  float lookSensitivity = 3;    // degrees per unit of look input
  bool invertY = false;
  float minPitch = -80;
  float maxPitch = 80;
  Ref<Transform> head;          // pitches with the view (the camera); yaw turns the player
  List<Ref<AudioClip>> footsteps;
  float stepLength = 2.2f;      // metres walked between footstep sounds
  float footstepVolume = 0.6f;

  // State, readable by the drive language.
  float yaw = 0;
  float pitch = 0;
  float verticalSpeed = 0;
  bool grounded = false;
  bool running = false;
  float lookScale = 1;  // the gun handling lowers it while zoomed
  float kickPitch = 0;  // recoil on top of the aim, degrees up; it settles back by itself
  float kickYaw = 0;    // the same sideways, degrees right
  float kickRecovery = 7;  // share of the recoil that settles per second
  float speed = 0;  // horizontal speed of the last step
  bool held = false;  // walking and jumping wait (a level's intro); the view still turns
  Vec2 aimInput{0, 0};
  Vec3 moveInput{0, 0, 0};
  bool jumpInput = false;
  int footstepCount = 0;

  void OnCreate() override;
  void OnStart() override;
  void OnLateStep() override;

  void SetAim(Vec2 look);
  void Move(Vec3 direction);  // x right, z forward; length held at 1
  void SetJump(bool jump);
  void SetRun(bool run) { running = run; }
  // Turns the view by degrees (recoil): pitch up, yaw right.
  void Kick(float pitchDegrees, float yawDegrees);
  // The look sensitivity the settings choose, scaled into degrees.
  static inline float sensitivityScale = 1;
  static inline bool invertLook = false;

 private:
  float stepTravel_ = 0;
  bool jumpLatched_ = false;  // a new jump needs the button let go
};

// On the player: fires, zooms and reloads the current gun, and draws the crosshair overlay.
class GunHandling : public Behaviour {
 public:
  // One flag for every gun. Off until play begins; the mission dialogs turn it on and off.
  static inline bool drawGui = false;
  // The rounds in the current gun's magazine, kept for the mobile controls' counter.
  static inline int bulletCount = 0;

  Color crosshairColor{1, 1, 1, 0.85f};
  float crosshairSize = 28;  // pixels, end to end
  float crosshairThickness = 3;
  float crosshairGapPerSpread = 6;  // pixels the lines part per degree of spread
  Ref<Camera> view;                 // the camera the shots leave from; the main camera when unset
  Ref<Texture> scopeTexture;        // drawn over the screen while zoomed with a scoped gun
  // Shown while the scope is up, in place of the GUI pass's frame: a canvas under the HUD's, so
  // the ammunition, the zoom slider and the counters stay in sight through the scope.
  Ref<GameObject> scopeFrame;
  Ref<Text> ammoText;               // "12 / 90"
  Ref<Text> weaponText;             // the current gun's name
  Ref<GameObject> reloadPrompt;     // shown while the magazine is empty and rounds are left
  Ref<GameObject> reloadingNotice;  // shown while reloading
  List<Ref<GameObject>> playHud;    // shown exactly while drawGui (play, not briefing or dialogs)

  Ref<Gun> gun;
  bool zoomed = false;
  float baseFieldOfView = 60;
  int shots = 0;  // shots fired through this handling

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnGui() override;

  void Shoot();
  void ToggleZoom();
  void AdjustZoom(int step);
  void Reload();
  // The weapon objects call this when they are drawn.
  void SetGun(Gun* next);
  void RefreshAmmo();
  bool ShowsScope() const;

 private:
  void ApplyFieldOfView();
  void ShowWeapon(bool show);
  bool weaponHidden_ = false;
  std::vector<Ref<Renderer>> hidden_;  // the weapon's renderers the scope switched off
};

// A weapon: hit-scan shots by ray casts from the view, a magazine with a reserve and a timed
// reload, and its feel (rate, recoil, spread, pellets, zoom levels).
class Gun : public Behaviour {
 public:
  std::string displayName = "Gun";
  float damage = 20;
  float fireRate = 8;  // shots per second
  bool automatic = true;  // keeps firing while the trigger is held
  int magazine = 30;
  int magazineSize = 30;
  int reserve = 90;
  int maxReserve = 300;
  float reloadTime = 2;  // seconds of scaled time
  bool semiAuto = true;  // false: bolt-action, each shot also lowers the mobile counter
  int pellets = 1;
  float spread = 0.5f;        // degrees, cone half angle of the first shot
  float spreadPerShot = 0.3f; // the cone widens with each shot of a burst
  float maxSpread = 4;
  float range = 200;
  float hitForce = 300;
  float noiseRadius = 40;  // NPCs this near the muzzle (and within their hearing) come to the shot
  float recoil = 1;           // degrees the view kicks up per shot
  float recoilYaw = 0.3f;     // degrees either side
  float kick = 0.04f;         // metres the weapon jumps back
  List<float> zoomLevels;     // fields of view, degrees
  int zoomIndex = 0;
  bool scoped = false;        // draws the scope overlay while zoomed
  bool autoReload = true;     // pulling the trigger on an empty magazine reloads
  Ref<AudioClip> fireSound;
  Ref<AudioClip> reloadSound;
  Ref<AudioClip> emptySound;
  Ref<GameObject> muzzleFlash;
  float flashTime = 0.05f;
  Ref<Template> impactMark;
  float impactLifetime = 8;

  // State.
  bool reloading = false;
  float reloadLeft = 0;
  float cooldown = 0;  // seconds until the next shot may leave
  int burst = 0;       // shots since the trigger was last let go
  int shotsFired = 0;
  int hits = 0;
  float flashLeft = 0;
  float sinceShot = 0;

  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;

  // Fires one shot (all its pellets) along the view when the rate and the magazine allow it.
  bool Fire(Vec3 origin, Vec3 forward, Vec3 up, Vec3 right);
  // One hit-scan ray; the first hit, which is applied. Returns whether it hit.
  bool CastShot(Vec3 origin, Vec3 direction, RaycastHit& hit);
  void StartReload();
  bool CanReload() const { return !reloading && magazine < magazineSize && reserve > 0; }
  float CurrentSpread() const;
  bool Ready() const { return !reloading && cooldown <= 0; }

 private:
  void FinishReload();
  GunHandling* Handling() const;
};

// On a body-part collider: passes bullet hits to the damage component of its root object.
class HitRelay : public Behaviour {
 public:
  Ref<GameObject> root;  // when unset, the nearest object up its parents with a damage component
  float multiplier = 1;  // 1 body, 3 head
  int suffix = 0;        // 0 body, 2 head
  Ref<Behaviour> damageManager;  // found on the root before the first frame when unset
  int hits = 0;

  void OnStart() override;
  // A bullet of damage along direction with force, fired from distance away, struck point.
  void Hit(float damage, Vec3 direction, float force, float distance, Vec3 point);
};

// Keeps the player's score and kills.
class ScoreKeeper : public Behaviour {
 public:
  static inline Ref<ScoreKeeper> instance;
  int score = 0;
  int kills = 0;
  float lastDistance = 0;
  float longestKill = 0;
  Ref<Text> scoreText;  // optional

  void OnCreate() override;
  void AddKill(int points, float distance);
};

// A target that counts as a kill when a bullet hits it. One latch serves every target: a hit
// reports only while it is set and clears it; the game sets it again after each kill report.
class BulletHitTarget : public Behaviour {
 public:
  static inline bool reportLatch = true;
  // What a report does; the game installs its kill report when it registers its types. Unset,
  // a hit logs and clears the latch but reports to nobody.
  static inline std::function<void()> reportKill;

  Ref<Template> hitEffect;   // spawned at the hit point after the report; optional
  float effectLifetime = 2;  // seconds of scaled time before the effect goes; 0 keeps it
  bool hitOnTap = false;     // a tap released over the target counts as a hit
  bool hideOnReport = false;  // the target leaves the scene once it has reported
  int reports = 0;            // kills this target reported

  // A bullet hit at the target's own position, or at a point.
  void Hit();
  void Hit(Vec3 point);
  void OnTapRelease() override;
};

}  // namespace rw
