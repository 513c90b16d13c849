// The minimap's one world-to-map function: axes, turning with the player, scale; and its pass.
#include <gtest/gtest.h>

#include "platform/Gui.h"
#include "platform/Minimap.h"
#include "support/TestSupport.h"

namespace rw {
namespace {

TEST(MinimapTest, WorldToMapTurnsWithTheHeading) {
  const Rect map{100, 50, 200, 200};  // centre (200, 150); 100 pixels to the edge
  const Vec3 centre{10, 0, 10};
  struct Case {
    Vec3 world;
    float heading;
    Vec2 expected;
  } cases[] = {
      {{10, 5, 30}, 0, {200, 50}},     // ahead (+z) is up; height plays no part
      {{30, 0, 10}, 0, {300, 150}},    // +x is right
      {{10, 0, -10}, 0, {200, 250}},   // behind is down
      {{30, 0, 10}, 90, {200, 50}},    // facing +x: +x is up
      {{10, 0, 30}, 90, {100, 150}},   // and +z is to the left
      {{10, 0, 30}, 180, {200, 250}},  // facing -z: +z is behind
      {{20, 0, 10}, -90, {200, 200}},  // facing -x: +x behind, half way to the edge
  };
  for (const Case& c : cases) {
    Vec2 p = Minimap::WorldToMap(c.world, centre, c.heading, 20, map);
    EXPECT_NEAR(p.x, c.expected.x, 1e-3) << c.heading << " " << c.world.x << "," << c.world.z;
    EXPECT_NEAR(p.y, c.expected.y, 1e-3) << c.heading << " " << c.world.x << "," << c.world.z;
  }
}

TEST(MinimapTest, DrawsOnlyEnabledMarkersWithinItsRadius) {
  test::TestWorld tw;
  GameObject& player = tw.world.CreateObject("Player");
  player.SetTag("Player");
  Minimap& map = player.AddComponent<Minimap>();
  map.radius = 20;
  auto marker = [&](const char* name, Vec3 at) -> MinimapMarker& {
    GameObject& go = tw.world.CreateObject(name);
    go.GetTransform().SetPosition(at);
    return go.AddComponent<MinimapMarker>();
  };
  marker("Near", {5, 0, 5});
  marker("Far", {0, 0, 30});
  marker("Off", {0, 0, 3}).SetEnabled(false);
  MinimapMarker& zone = marker("Zone", {0, 0, 24});
  zone.area = 6;  // its centre beyond the edge, its rim within
  tw.Frames(1);
  EXPECT_EQ(map.shown, 2);
  EXPECT_EQ(map.ScreenRect({1280, 720}), (Rect{1090, 10, 180, 180}));
}

}  // namespace
}  // namespace rw
