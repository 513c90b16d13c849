#pragma once
// The minimap kit: a HUD map in a screen corner, centred on the player and turning with them,
// showing every enabled marker within its radius. Drawn in the GUI pass.
#include "platform/Asset.h"
#include "platform/Behaviour.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Render.h"

namespace rw {

// Something the map shows: a dot of its colour, or (area above 0) a zone of that world radius.
class MinimapMarker : public Behaviour {
 public:
  Ref<Texture> icon;         // optional; a plain dot without
  Color color{1, 0.2f, 0.2f, 1};
  float size = 8;            // pixels across
  float area = 0;            // world radius of a zone (the danger zone); 0 for a dot
};

class Minimap : public Behaviour {
 public:
  Ref<GameObject> player;   // found by the tag "Player" when unset
  float radius = 40;        // world units from the centre to the map's edge
  Rect rect{-190, 10, 180, 180};  // pixels from the top left; negative x or y count from the right or bottom
  Color background{0.05f, 0.08f, 0.05f, 0.6f};
  Color playerColor{0.3f, 0.8f, 1, 1};
  bool rotate = true;       // up on the map is the player's facing
  int shown = 0;            // markers drawn in the last GUI pass

  // Where a world point lands on the map, in screen pixels (top-left origin): the centre is
  // `centre`, up on the map is `headingDegrees` (the yaw, 0 facing +z, turning clockwise seen
  // from above), the map's edge is radius world units away. Points beyond it lie outside rect.
  static Vec2 WorldToMap(Vec3 world, Vec3 centre, float headingDegrees, float radius, Rect rect);
  // The screen rectangle for a screen size, negative corners counted from the far side.
  Rect ScreenRect(Vec2 screen) const;

  void OnGui() override;
};

}  // namespace rw
