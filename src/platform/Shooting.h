#pragma once
// The shooting kit as the game sees it: the gun's crosshair overlay, drawn while a shared flag
// allows it, and bullet-hit targets that report a kill while a shared latch is set.
#include <functional>

#include "platform/Asset.h"
#include "platform/Behaviour.h"
#include "platform/Math.h"

namespace rw {

// The kit's gun handling. It draws the crosshair overlay in the GUI pass.
class GunHandling : public Behaviour {
 public:
  // One flag for every gun. Off until play begins; the mission dialogs turn it on and off.
  static inline bool drawGui = false;

  Color crosshairColor{1, 1, 1, 0.85f};
  float crosshairSize = 28;  // pixels, end to end
  float crosshairThickness = 3;

  void OnGui() override;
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
  bool hitOnTap = false;     // a tap released over the target counts as a hit (no gun yet)
  bool hideOnReport = false;  // the target leaves the scene once it has reported
  int reports = 0;            // kills this target reported

  // A bullet hit at the target's own position, or at a point.
  void Hit();
  void Hit(Vec3 point);
  void OnTapRelease() override;
};

}  // namespace rw
