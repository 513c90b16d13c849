// The desktop front end end to end: rotwatch renders a fixture scene offscreen, with no
// display, and the PNG it writes shows the scene's colours where the scene puts them.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include "engine/physics/DebugColors.h"
#include "support/RunRotwatch.h"

namespace rw {
namespace {

namespace fs = std::filesystem;

const std::string kAssets = std::string(ROTWATCH_TEST_DIR) + "/fixtures/frontend";

using test::Quoted;
using test::Result;

using test::RunCommand;

Result Rotwatch(const std::string& args) { return test::RotwatchRendering(args); }

struct Image {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  // The mean colour of the 5 x 5 pixels around (x, y), rows counted from the top.
  std::array<int, 3> At(int x, int y) const {
    long sum[3] = {0, 0, 0};
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx)
        for (int c = 0; c < 3; ++c) sum[c] += rgb[(static_cast<std::size_t>(y + dy) * width + (x + dx)) * 3 + c];
    return {static_cast<int>(sum[0] / 25), static_cast<int>(sum[1] / 25), static_cast<int>(sum[2] / 25)};
  }
  // How many pixels of the box from (x0, y0) to (x1, y1), rows from the top, are near white.
  int WhiteIn(int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const unsigned char* px = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        if (px[0] > 235 && px[1] > 235 && px[2] > 235) ++n;
      }
    return n;
  }
};

Image Load(const std::string& path) {
  Image img;
  int n = 0;
  unsigned char* data = stbi_load(path.c_str(), &img.width, &img.height, &n, 3);
  if (data) {
    img.rgb.assign(data, data + static_cast<std::size_t>(img.width) * img.height * 3);
    stbi_image_free(data);
  }
  return img;
}

class ScreenshotTest : public ::testing::Test {
 protected:
  ScreenshotTest() : dir_(fs::temp_directory_path() / ("rotwatch-shot-" + std::to_string(getpid()))) {
    fs::create_directories(dir_);
  }
  ~ScreenshotTest() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // display: a DISPLAY to set (one that no server answers), or "" for none.
  Result Shoot(const std::string& png, const std::string& flags = "--headless", const std::string& display = "") {
    const std::string args = flags + " --assets " + Quoted(kAssets) +
                             " --scene Colours --store :memory: --frames 3 --screenshot " + Quoted(png);
    Result r = display.empty() ? Rotwatch(args)
                               : RunCommand("env -u WAYLAND_DISPLAY DISPLAY=" + Quoted(display) + " " +
                                            test::RenderingEnv() + " " + Quoted(ROTWATCH_BINARY) + " " + args);
    if (r.output.find("no desktop front end in this build") != std::string::npos) skipped_ = true;
    return r;
  }
  // The fixture scene after a drive script's lines, shot at the end.
  Result ShootAfter(const std::string& lines, const std::string& png) {
    std::string script = (dir_ / "script.drive").string();
    std::ofstream(script) << lines;
    Result r = Rotwatch("--drive " + Quoted(script) + " --assets " + Quoted(kAssets) +
                        " --scene Colours --store :memory: --screenshot " + Quoted(png));
    if (r.output.find("no desktop front end in this build") != std::string::npos) skipped_ = true;
    return r;
  }
  fs::path dir_;
  bool skipped_ = false;
};

// The fixture's colours at the places the scene puts them; unlit materials and UI colours
// come out exact, and the camera clears to (0.1, 0.1, 0.4).
void ExpectFixtureColours(const Image& img) {
  ASSERT_EQ(img.width, 1280) << "not a readable 1280 x 720 PNG";
  ASSERT_EQ(img.height, 720);

  std::set<int> distinct;
  for (std::size_t i = 0; i + 2 < img.rgb.size(); i += 3 * 97)
    distinct.insert(img.rgb[i] << 16 | img.rgb[i + 1] << 8 | img.rgb[i + 2]);
  EXPECT_GT(distinct.size(), 20u) << "the picture is (nearly) blank";

  struct Probe {
    const char* what;
    int x, y;
    std::array<int, 3> rgb;
  };
  const Probe probes[] = {
      {"red box, left of centre", 447, 360, {255, 0, 0}},
      {"green ball, right of centre", 830, 320, {0, 255, 0}},
      {"background above the scene", 640, 150, {26, 26, 102}},
      {"yellow badge, top left", 120, 70, {255, 255, 0}},
      {"radial dial, its filled top-left quarter", 1140, 60, {0, 255, 255}},
      {"radial dial, its empty bottom-right quarter", 1220, 140, {26, 26, 102}},
      {"health bar, its filled left half", 60, 688, {255, 77, 26}},
  };
  for (const Probe& p : probes) {
    auto got = img.At(p.x, p.y);
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(got[c], p.rgb[c], 12) << p.what << " at (" << p.x << ", " << p.y << "): got (" << got[0] << ", "
                                        << got[1] << ", " << got[2] << ")";
  }
  auto unfilled = img.At(250, 688);
  EXPECT_FALSE(std::abs(unfilled[0] - 255) < 12 && std::abs(unfilled[1] - 77) < 12) << "the bar is filled past half";

  // The title's white letters sit in the middle at the bottom, and only there.
  EXPECT_GT(img.WhiteIn(480, 590, 800, 650), 1500) << "no title text";
  EXPECT_EQ(img.WhiteIn(480, 200, 800, 260), 0);
}

// With no display, a screenshot run goes offscreen whether or not it says --headless; so it
// does when DISPLAY names a server that is not there.
TEST_F(ScreenshotTest, FixtureSceneShowsItsColoursWhereTheyBelong) {
  struct Run {
    const char* flags;
    const char* display;
  } runs[] = {{"--headless", ""}, {"", ""}, {"", ":65011"}};
  for (const Run& run : runs) {
    SCOPED_TRACE(std::string("flags: ") + run.flags + ", DISPLAY: " + run.display);
    std::string png = (dir_ / "colours.png").string();
    fs::remove(png);
    Result r = Shoot(png, run.flags, run.display);
    if (skipped_) GTEST_SKIP() << "built without the desktop front end";
    ASSERT_EQ(r.status, 0) << r.output;
    ExpectFixtureColours(Load(png));
  }
}

// The same scene in a real window on a virtual display draws the same picture.
TEST_F(ScreenshotTest, RealWindowOnAVirtualDisplayDrawsTheSame) {
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  std::string png = (dir_ / "window.png").string();
  // Its display is looked for away from where the suite's other virtual displays start (the
  // window scripts' from 99, the quit test's from 200), so that concurrent runs do not race for one.
  Result r = RunCommand(test::RenderingEnv() + " xvfb-run -a -n " + std::to_string(700 + getpid() % 200) +
                        " -s '-screen 0 1280x720x24' " + Quoted(ROTWATCH_BINARY) + " --assets " + Quoted(kAssets) +
                        " --scene Colours --store :memory: --frames 3 --screenshot " + Quoted(png));
  if (r.output.find("no desktop front end in this build") != std::string::npos) GTEST_SKIP();
  ASSERT_EQ(r.status, 0) << r.output;
  ExpectFixtureColours(Load(png));
}

TEST_F(ScreenshotTest, ScriptedChangeShowsInTheLastFrame) {
  std::string png = (dir_ / "painted.png").string();
  Result r = ShootAfter("frames 2\nset Image@\"Yellow Badge\".color (0, 0, 1, 1)\nframes 1\n", png);
  if (skipped_) GTEST_SKIP();
  ASSERT_EQ(r.status, 0) << r.output;
  Image img = Load(png);
  ASSERT_EQ(img.width, 1280) << r.output;
  auto badge = img.At(120, 70);
  EXPECT_NEAR(badge[0], 0, 12);
  EXPECT_NEAR(badge[1], 0, 12);
  EXPECT_NEAR(badge[2], 255, 12);
}

// F3 over one collider of each kind: every wire frame comes out in the colour the legend gives
// its kind, and the legend's words carry the same colours.
TEST_F(ScreenshotTest, DebugViewDrawsEachKindInItsLegendColour) {
  std::string png = (dir_ / "debug.png").string();
  Result r = Rotwatch("--drive " + Quoted(kAssets + "/debug_kinds.drive") + " --assets " + Quoted(kAssets) +
                      " --store :memory: --screenshot " + Quoted(png));
  if (r.output.find("no desktop front end in this build") != std::string::npos) GTEST_SKIP();
  ASSERT_EQ(r.status, 0) << r.output;
  Image img = Load(png);
  ASSERT_EQ(img.width, 1280) << r.output;

  using Rgb = std::array<int, 3>;
  auto expected = [](const debugview::Kind& k) {
    return Rgb{static_cast<int>(std::lround(k.color.r * 255)), static_cast<int>(std::lround(k.color.g * 255)),
               static_cast<int>(std::lround(k.color.b * 255))};
  };
  auto near = [](const Rgb& a, const Rgb& b, int tolerance) {
    for (int c = 0; c < 3; ++c)
      if (std::abs(a[c] - b[c]) > tolerance) return false;
    return true;
  };
  auto pixel = [&](int x, int y) {
    const unsigned char* p = &img.rgb[(static_cast<std::size_t>(y) * img.width + x) * 3];
    return Rgb{p[0], p[1], p[2]};
  };
  // The commonest colour of the lit pixels in a box: the wire frame's own colour.
  auto lineColour = [&](int x0, int y0, int x1, int y1) {
    std::map<Rgb, int> counts;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        Rgb c = pixel(x, y);
        if (std::max({c[0], c[1], c[2]}) > 40) ++counts[c];
      }
    Rgb best{0, 0, 0};
    int most = 0;
    for (auto& [c, n] : counts)
      if (n > most) best = c, most = n;
    return best;
  };
  struct Box {
    const debugview::Kind& kind;
    int x0, y0, x1, y1;
  };
  const Box boxes[] = {{debugview::kStatic, 340, 160, 550, 340},
                       {debugview::kBody, 730, 160, 940, 340},
                       {debugview::kTrigger, 340, 380, 550, 560},
                       {debugview::kCharacter, 760, 380, 900, 540}};
  for (const Box& b : boxes) {
    Rgb got = lineColour(b.x0, b.y0, b.x1, b.y1);
    EXPECT_TRUE(near(got, expected(b.kind), 12)) << b.kind.name << ": lines drawn (" << got[0] << ", " << got[1] << ", "
                                                 << got[2] << ")";
  }
  // Grey, not a white that a player would call white.
  const Rgb grey = expected(debugview::kStatic);
  EXPECT_LT(std::max({grey[0], grey[1], grey[2]}), 170);

  // The legend along the bottom shows every kind's colour somewhere in its words.
  for (const debugview::Kind& k : debugview::kKinds) {
    int hits = 0;
    for (int y = 670; y < 715; ++y)
      for (int x = 0; x < img.width; ++x) hits += near(pixel(x, y), expected(k), 20) ? 1 : 0;
    EXPECT_GT(hits, 10) << "the legend shows no " << k.colorName << " for " << k.name;
  }
}

TEST_F(ScreenshotTest, ATurnedImageIsDrawnTurnedAboutItsCentre) {
  std::string png = (dir_ / "turned.png").string();
  Result r = ShootAfter("frames 1\nset Image@\"Yellow Badge\".rotation (0, 0, 45)\nframes 1\n", png);
  if (skipped_) GTEST_SKIP();
  ASSERT_EQ(r.status, 0) << r.output;
  Image img = Load(png);
  ASSERT_EQ(img.width, 1280) << r.output;
  // The 200 x 100 badge centred at (120, 70), a counter-clockwise eighth of a turn: its left
  // end comes down, its right end goes up, and its own corners are left empty.
  const std::array<int, 3> yellow{255, 255, 0}, sky{26, 26, 102};
  struct Probe {
    const char* what;
    int x, y;
    std::array<int, 3> rgb;
  };
  for (const Probe& p : {Probe{"left end, lowered", 60, 128, yellow}, Probe{"right end's old place below", 185, 128, sky},
                         Probe{"the old top-left corner", 28, 26, sky}, Probe{"the centre", 120, 70, yellow}}) {
    auto got = img.At(p.x, p.y);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], p.rgb[c], 12) << p.what;
  }
}

// A lamp a metre before one end of a long wall: the wall's middle is far out of the lamp's
// reach but the wall is not, so the lamp lights its end; the rest shows only the ambient light,
// and the sky, drawn after the wall, shows above and below it and nowhere on it.
TEST_F(ScreenshotTest, ALampLightsTheEndOfALongWallAndTheSkyStaysOffIt) {
  std::string png = (dir_ / "lamp.png").string();
  Result r = Rotwatch("--headless --assets " + Quoted(kAssets) + " --scene Lamp --store :memory: --frames 3 --screenshot " +
                      Quoted(png));
  if (r.output.find("no desktop front end in this build") != std::string::npos) GTEST_SKIP();
  ASSERT_EQ(r.status, 0) << r.output;
  Image img = Load(png);
  ASSERT_EQ(img.width, 1280) << r.output;
  struct Probe {
    const char* what;
    int x, y;
    std::array<int, 3> rgb;
  };
  // Grey 0.5 times the ambient light, and the lamp's 2 x (1 - 1/3)^2 added to it.
  for (const Probe& p : {Probe{"the wall under the lamp", 855, 360, {158, 162, 167}},
                         Probe{"the wall's other end", 425, 360, {45, 48, 54}}}) {
    auto got = img.At(p.x, p.y);
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(got[c], p.rgb[c], 12) << p.what << ": got (" << got[0] << ", " << got[1] << ", " << got[2] << ")";
  }
  for (int y : {40, 700}) {
    auto sky = img.At(640, y);
    EXPECT_GT(std::max({sky[0], sky[1], sky[2]}), 100) << "no sky at y " << y;
  }
}

// The 2D pass draws plain colour apart from textured runs and opaque colour unblended, and
// moves a rectangle into an earlier run only past what it does not overlap: layers that overlap
// keep their order, whatever their kind.
TEST_F(ScreenshotTest, OverlappingLayersOfEveryKindKeepTheirOrder) {
  std::string png = (dir_ / "layers.png").string();
  Result r = Rotwatch("--headless --assets " + Quoted(kAssets) + " --scene Layers --store :memory: --frames 3 --screenshot " +
                      Quoted(png));
  if (r.output.find("no desktop front end in this build") != std::string::npos) GTEST_SKIP();
  ASSERT_EQ(r.status, 0) << r.output;
  Image img = Load(png);
  ASSERT_EQ(img.width, 1280) << r.output;
  // The word's left half shows on the half-blue veil; its right half is under the red cover.
  EXPECT_GT(img.WhiteIn(110, 200, 390, 300), 1000) << "the word is missing over the veil";
  EXPECT_EQ(img.WhiteIn(410, 110, 690, 240), 0) << "the word shows through the opaque cover drawn after it";
  struct Probe {
    const char* what;
    int x, y;
    std::array<int, 3> rgb;
  };
  // Background (26, 26, 102); the veil is half blue over it, the glaze half white over what it covers.
  for (const Probe& p : {Probe{"the veil below the word", 150, 380, {13, 13, 179}}, Probe{"the cover", 600, 140, {255, 0, 0}},
                         Probe{"the green square apart", 1000, 200, {0, 255, 0}},
                         Probe{"the glaze over the cover", 650, 300, {255, 128, 128}},
                         Probe{"the glaze over the background", 800, 300, {141, 141, 179}}}) {
    auto got = img.At(p.x, p.y);
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(got[c], p.rgb[c], 12) << p.what << ": got (" << got[0] << ", " << got[1] << ", " << got[2] << ")";
  }
}

TEST_F(ScreenshotTest, UnwritablePathIsAnErrorThatNamesIt) {
  fs::path blocker = dir_ / "not-a-folder";
  std::ofstream(blocker) << "x";
  std::string png = (blocker / "shot.png").string();
  Result r = Shoot(png);
  if (skipped_) GTEST_SKIP();
  EXPECT_EQ(r.status, 2) << r.output;
  EXPECT_NE(r.output.find("cannot write " + png), std::string::npos) << r.output;
}

}  // namespace
}  // namespace rw
