// What the player reads on the screens as laid out by the scene files: nothing covers a level
// number or the HUD's boxes, and no text misleads.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/FPSInputControllerMobile.h"
#include "engine/io/EngineIo.h"
#include "engine/input/InputState.h"
#include "engine/ui/GuiSystem.h"
#include "platform/Player.h"
#include "platform/Render.h"
#include "engine/scene/SceneLoader.h"
#include "platform/Input.h"
#include "platform/Minimap.h"
#include "platform/Objects.h"
#include "platform/Shooting.h"
#include "platform/UI.h"
#include "platform/VirtualInput.h"
#include "screens/MissionSelection.h"
#include "support/MemoryStore.h"
#include "support/TestSupport.h"

namespace rw {
namespace {

struct SceneWorld {
  test::MemoryStore store;
  test::TestWorld tw{WorldOptions{.assetsDir = ROTWATCH_ASSETS_DIR}};
  EngineIo& io = tw.world.Install<EngineIo>();
  explicit SceneWorld(const std::string& scene) {
    tw.world.Catalog().Load(ROTWATCH_ASSETS_DIR);
    std::vector<LoadError> errors;
    SceneLoader::LoadSharedTemplates(std::string(ROTWATCH_ASSETS_DIR) + "/templates", errors);
    EXPECT_TRUE(tw.world.LoadNow(scene)) << scene;
  }

  // Inactive objects too: a panel's layout matters before it is shown.
  std::vector<GameObject*> Named(std::string_view name) {
    std::vector<GameObject*> out;
    for (auto& go : tw.world.Objects())
      if (go->Name() == name) out.push_back(go.get());
    return out;
  }
};

Rect ScreenRectOf(GameObject& go) { return go.GetComponent<RectTransform>()->ScreenRect(); }

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::string Describe(const Rect& r) {
  // Appended: a literal put in front of a string trips a false -Wrestrict in GCC 12's Release build.
  return std::string("(").append(std::to_string(r.x)).append(", ").append(std::to_string(r.y)).append(", ")
      .append(std::to_string(r.width)).append(" x ").append(std::to_string(r.height)).append(")");
}

using NamedRects = std::vector<std::pair<std::string, Rect>>;

// Boxes shown together lie on a W x H screen and never cover each other, and no passing notice
// covers any of them.
void ExpectOnScreenAndApart(const std::string& where, const NamedRects& boxes, const NamedRects& notices, float W,
                            float H) {
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const auto& [name, r] = boxes[i];
    EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= W + 0.5f && r.y + r.height <= H + 0.5f)
        << where << ": " << name << " " << Describe(r) << " is off the screen";
    for (std::size_t j = i + 1; j < boxes.size(); ++j)
      EXPECT_FALSE(Overlap(r, boxes[j].second))
          << where << ": " << name << " " << Describe(r) << " and " << boxes[j].first << " " << Describe(boxes[j].second);
    for (const auto& [notice, n] : notices)
      EXPECT_FALSE(Overlap(r, n)) << where << ": " << notice << " " << Describe(n) << " covers " << name << " " << Describe(r);
  }
}

TEST(ScreenLayoutTest, NoPadlockCoversItsLevelNumber) {
  for (const char* scene : {"Mission 1", "Mission 2", "Mission 3", "Mission 4"}) {
    SceneWorld s(scene);
    int entries = 0;
    for (GameObject* lock : s.Named("Lock")) {
      GameObject& entry = lock->GetTransform().Parent()->Owner();
      GameObject* number = nullptr;
      for (auto* go : s.Named("Number"))
        if (go->GetTransform().Parent() == &entry.GetTransform()) number = go;
      ASSERT_NE(number, nullptr) << scene << ": " << entry.Name() << " has no number";
      const Rect l = ScreenRectOf(*lock), n = ScreenRectOf(*number);
      EXPECT_FALSE(Overlap(l, n)) << scene << ": " << entry.Name() << " lock " << Describe(l) << " over number "
                                  << Describe(n);
      ++entries;
    }
    EXPECT_GE(entries, 10) << scene;
  }
}

TEST(ScreenLayoutTest, TheIntroBannerLeavesTheHudBoxesClear) {
  const struct {
    int w, h;
  } screens[] = {{1280, 720}, {800, 600}, {2560, 1440}, {720, 1280}};
  for (const char* scene : {"GamePlay 1", "GamePlay 2", "GamePlay", "Story", "Flight"}) {
    SceneWorld s(scene);
    auto banners = s.Named("IntroBanner");
    ASSERT_EQ(banners.size(), 1u) << scene;
    for (const auto& screen : screens) {
      s.io.Input().SetScreenSize(screen.w, screen.h);
      const std::string where = std::string(scene) + " at " + std::to_string(screen.w) + " x " + std::to_string(screen.h);
      const float W = static_cast<float>(screen.w), H = static_cast<float>(screen.h);
      const Rect banner = ScreenRectOf(*banners[0]);
      std::vector<std::pair<std::string, Rect>> boxes;
      for (const char* box : {"TimerPanel", "KillCounter", "PauseButton", "AmmoPanel", "ControlsHint"})
        for (GameObject* go : s.Named(box)) boxes.emplace_back(box, ScreenRectOf(*go));
      for (auto& go : s.tw.world.Objects())
        if (auto* m = go->GetComponent<Minimap>()) {
          const Rect g = m->ScreenRect({W, H});
          boxes.emplace_back("Minimap", Rect{g.x, H - g.y - g.height, g.width, g.height});
        }
      for (const auto& [name, r] : boxes)
        EXPECT_FALSE(Overlap(banner, r)) << where << ": banner " << Describe(banner) << " covers " << name << " "
                                         << Describe(r);
    }
  }
}

TEST(ScreenLayoutTest, TheControlsHintLeavesTheHudBoxesClear) {
  for (const char* scene : {"GamePlay 1", "GamePlay 2", "GamePlay"}) {
    SceneWorld s(scene);
    auto hints = s.Named("ControlsHint");
    ASSERT_EQ(hints.size(), 1u) << scene;
    const Rect hint = ScreenRectOf(*hints[0]);
    int boxes = 0;
    for (const char* box : {"TimerPanel", "KillCounter", "PauseButton", "AmmoPanel", "HealthFrame", "BulletCount",
                            "ReloadPrompt", "IntroBanner"}) {
      for (GameObject* go : s.Named(box)) {
        const Rect r = ScreenRectOf(*go);
        EXPECT_FALSE(Overlap(hint, r)) << scene << ": hint " << Describe(hint) << " covers " << box << " "
                                       << Describe(r);
        ++boxes;
      }
    }
    EXPECT_GE(boxes, 8) << scene << ": the player's HUD was not found";
  }
}

// The mission HUD on the screens a player may have: wide, 4:3, portrait. Its text stays readable
// (the HUD matches the shorter side), everything lies on the screen, and the boxes and on-screen
// controls that show together in play never cover each other; a passing notice covers none of them.
TEST(ScreenLayoutTest, TheHudReadsAndKeepsItsBoxesApartOnEveryScreen) {
  const char* steady[] = {"KillCounter", "TimerPanel", "AmmoPanel", "HealthFrame", "BulletCount", "ControlsHint",
                          "PauseButton", "WavePanel", "ZoomSlider", "ZoomLabel"};
  const char* passing[] = {"Highlight", "TimeUp", "NoBullet", "ReloadPrompt", "Reloading", "WarmupText"};
  const struct {
    int w, h;
  } screens[] = {{1280, 720}, {800, 600}, {720, 1280}, {600, 1000}, {2560, 1440}, {2560, 1080}, {1024, 768}};
  for (const char* scene : {"GamePlay 1", "GamePlay 2", "GamePlay", "Story"}) {
    SceneWorld s(scene);
    for (const auto& screen : screens) {
      const std::string where = std::string(scene) + " at " + std::to_string(screen.w) + " x " + std::to_string(screen.h);
      s.io.Input().SetScreenSize(screen.w, screen.h);
      const float W = static_cast<float>(screen.w), H = static_cast<float>(screen.h);
      NamedRects boxes, notices;
      for (const char* name : steady)
        for (GameObject* go : s.Named(name)) boxes.emplace_back(name, ScreenRectOf(*go));
      for (const char* name : passing)
        for (GameObject* go : s.Named(name)) notices.emplace_back(name, ScreenRectOf(*go));
      // On-screen controls and the map draw in GUI space (y down).
      auto fromGui = [&](Rect r) { return Rect{r.x, H - r.y - r.height, r.width, r.height}; };
      for (auto& go : s.tw.world.Objects()) {
        if (auto* c = go->GetComponent<TouchStick>()) boxes.emplace_back(go->Name(), fromGui(c->ScreenRect()));
        if (auto* c = go->GetComponent<TouchButton>()) boxes.emplace_back(go->Name(), fromGui(c->ScreenRect()));
        if (auto* m = go->GetComponent<Minimap>()) boxes.emplace_back("Minimap", fromGui(m->ScreenRect({W, H})));
      }
      ASSERT_GE(boxes.size(), 15u) << where << ": the HUD was not found";
      ExpectOnScreenAndApart(where, boxes, notices, W, H);
      for (const auto& [notice, n] : notices)
        EXPECT_TRUE(n.x >= -0.5f && n.x + n.width <= W + 0.5f) << where << ": " << notice << " " << Describe(n);
      // Every text of the HUD canvases at 11 pixels or more.
      for (auto& go : s.tw.world.Objects()) {
        const Text* t = go->GetComponent<Text>();
        const RectTransform* rt = go->GetComponent<RectTransform>();
        if (!t || !rt) continue;
        const Canvas* root = nullptr;
        for (Transform* p = go->GetTransform().Parent(); p; p = p->Parent())
          if (auto* c = p->Owner().GetComponent<Canvas>()) root = c;
        if (!root || root->uiScaleMode != CanvasScaleMode::MatchShorterSide) continue;
        const float pixels = static_cast<float>(t->fontSize) * rt->ParentScreenScale().y;
        EXPECT_GE(pixels, 11.0f) << where << ": " << go->Name() << " is " << pixels << " pixels tall";
      }
    }
  }
}

// The dialogs, the briefing, the intro banner, the pause button and the main menu's settings and
// exit panels scale as the HUD does: on every screen each of their boxes lies on it and their text
// stays readable.
TEST(ScreenLayoutTest, TheDialogsAndTheBannerReadAndStayOnEveryScreen) {
  const struct {
    int w, h;
  } screens[] = {{800, 600}, {1280, 720}, {2560, 1440}, {720, 1280}, {600, 1000}};
  const std::vector<const char*> mission = {"Dialogs", "IntroCanvas"}, menu = {"PanelCanvas"};
  const struct {
    const char* scene;
    const std::vector<const char*>& canvases;
    int boxes;
  } scenes[] = {{"GamePlay 1", mission, 40}, {"GamePlay 2", mission, 40}, {"GamePlay", mission, 40},
                {"Story", mission, 40},      {"Flight", mission, 40},     {"MainMenu", menu, 20}};
  for (const auto& [scene, canvases, least] : scenes) {
    SceneWorld s(scene);
    for (const auto& screen : screens) {
      const std::string where = std::string(scene) + " at " + std::to_string(screen.w) + " x " + std::to_string(screen.h);
      s.io.Input().SetScreenSize(screen.w, screen.h);
      const float W = static_cast<float>(screen.w), H = static_cast<float>(screen.h);
      int seen = 0;
      for (const char* canvas : canvases) {
        auto roots = s.Named(canvas);
        ASSERT_EQ(roots.size(), 1u) << where << ": " << canvas;
        std::vector<Transform*> todo(roots[0]->GetTransform().Children().begin(), roots[0]->GetTransform().Children().end());
        while (!todo.empty()) {
          Transform* t = todo.back();
          todo.pop_back();
          for (Transform* c : t->Children()) todo.push_back(c);
          GameObject& go = t->Owner();
          const RectTransform* rt = go.GetComponent<RectTransform>();
          if (!rt) continue;
          const Rect r = rt->ScreenRect();
          EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= W + 0.5f && r.y + r.height <= H + 0.5f)
              << where << ": " << go.Name() << " " << Describe(r) << " is off the screen";
          if (const Text* text = go.GetComponent<Text>()) {
            const float pixels = static_cast<float>(text->fontSize) * rt->ParentScreenScale().y;
            EXPECT_GE(pixels, 14.0f) << where << ": " << go.Name() << " is " << pixels << " pixels tall";
          }
          ++seen;
        }
      }
      EXPECT_GE(seen, least) << where << ": the dialogs were not found";
    }
  }
}

// Whether the pass drew the map's backing, which covers the map's whole rectangle.
bool DrawsMap(SceneWorld& s, const std::vector<GuiDraw>& pass, float W, float H) {
  for (auto& go : s.tw.world.Objects())
    if (auto* m = go->GetComponent<Minimap>()) {
      const Rect map = m->ScreenRect({W, H});
      for (const GuiDraw& d : pass)
        if (d.rect == map) return true;
    }
  return false;
}

// The options menu hides play behind it: the screen is dimmed and the panel backed by a solid
// colour before the skin's see-through box is drawn. Its row of settings lies on the screen, clear
// of the panel, at a readable size, and the HUD's hint that stood there gives way.
TEST(ScreenLayoutTest, TheOptionsMenuHidesPlayAndItsSettingsRowStandsClear) {
  SceneWorld s("GamePlay 1");
  PlayerCharacter* player = nullptr;
  for (auto& go : s.tw.world.Objects())
    if (auto* p = go->GetComponent<PlayerCharacter>()) player = p;
  ASSERT_NE(player, nullptr);
  auto hints = s.Named("ControlsHint");
  ASSERT_EQ(hints.size(), 1u);
  s.tw.Frames(1);
  player->ToggleMenu();
  const struct {
    int w, h;
  } screens[] = {{1280, 720}, {800, 600}, {2560, 1440}, {720, 1280}, {1024, 768}};
  for (const auto& screen : screens) {
    const std::string where = std::to_string(screen.w) + " x " + std::to_string(screen.h);
    s.io.Input().SetScreenSize(screen.w, screen.h);
    s.tw.Frames(2);
    ASSERT_TRUE(player->menuShown) << where;
    const float W = static_cast<float>(screen.w), H = static_cast<float>(screen.h);
    const std::vector<GuiDraw>& pass = s.io.Gui().LastPass();
    auto title = std::find_if(pass.begin(), pass.end(), [](const GuiDraw& d) { return d.text == "Quarrystone - Main Menu"; });
    ASSERT_TRUE(title != pass.end() && title - pass.begin() >= 3) << where;
    const Rect panel = (title - 1)->rect;
    auto filled = [](const GuiDraw& d) { return d.kind == GuiDrawKind::Texture && d.background ? d.background->color.a * d.tint.a : 0.0f; };
    EXPECT_EQ(pass.front().kind, GuiDrawKind::Texture) << where;
    EXPECT_EQ(pass.front().rect, (Rect{0, 0, W, H})) << where;
    EXPECT_GE(filled(pass.front()), 0.5f) << where << ": play behind the menu is not dimmed";
    EXPECT_EQ((title - 2)->rect, panel) << where;
    EXPECT_FLOAT_EQ(filled(*(title - 2)), 1.0f) << where << ": the panel is see-through";
    int row = 0;
    for (const GuiDraw& d : pass) {
      const bool settings = d.text == "-" || d.text == "+" || d.text.rfind("Look speed", 0) == 0 ||
                            d.text.rfind("Volume", 0) == 0 || d.text.rfind("Invert look", 0) == 0 ||
                            d.text.rfind("Touch controls", 0) == 0;
      if (!settings) continue;
      ++row;
      const Rect& r = d.rect;
      EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= W && r.y + r.height <= H) << where << ": " << d.text << " " << Describe(r);
      EXPECT_FALSE(Overlap(r, panel)) << where << ": " << d.text << " " << Describe(r) << " on the panel " << Describe(panel);
      EXPECT_GE(d.fontSize, 14) << where << ": " << d.text;
    }
    EXPECT_EQ(row, 8) << where;
    // Nothing of play is drawn over the dimming: the map waits for the menu to close.
    EXPECT_FALSE(DrawsMap(s, pass, W, H)) << where << ": the map is drawn over the menu";
    const Text* hint = hints[0]->GetComponentInChildren<Text>();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->text, "") << where << ": the hint stays under the menu";
  }
  player->ToggleMenu();
  s.tw.Frames(1);
  EXPECT_NE(hints[0]->GetComponentInChildren<Text>()->text, "") << "the hint is back in play";
  EXPECT_TRUE(DrawsMap(s, s.io.Gui().LastPass(), 1024, 768)) << "the map is back in play";
}

// The mobile input's five zones and the on-screen controls drawn over them share anchors and the
// HUD's scale: at every size a touch on a drawn control lands in its zone, and one just off it
// does not.
TEST(ScreenLayoutTest, EachTouchZoneLiesUnderItsDrawnControlOnEveryScreen) {
  SceneWorld s("GamePlay 1");
  FPSInputControllerMobile* input = nullptr;
  for (auto& go : s.tw.world.Objects())
    if (auto* c = go->GetComponent<FPSInputControllerMobile>()) input = c;
  ASSERT_NE(input, nullptr);
  auto drawn = [&](std::string_view name) -> TouchControl* {
    for (GameObject* go : s.Named(name))
      if (auto* c = go->GetComponent<TouchControl>()) return c;
    return nullptr;
  };
  const std::pair<TouchScreenVal1*, const char*> pairs[] = {{&input->touchMove, "MoveStick"},
                                                           {&input->touchAim, "LookArea"},
                                                           {&input->touchShoot, "FireButton"},
                                                           {&input->touchZoom, "ScopeButton"},
                                                           {&input->touchJump, "JumpButton"}};
  const struct {
    int w, h;
  } screens[] = {{1280, 720}, {800, 600}, {2560, 1440}, {720, 1280}};
  InputState& in = s.io.Input();
  int finger = 1;
  for (const auto& screen : screens) {
    in.SetScreenSize(screen.w, screen.h);
    s.tw.Frames(1);  // the controller places its zones for the screen of the frame
    const float H = static_cast<float>(screen.h);
    for (const auto& [zone, name] : pairs) {
      const std::string where = std::string(name) + " at " + std::to_string(screen.w) + " x " + std::to_string(screen.h);
      TouchControl* control = drawn(name);
      ASSERT_NE(control, nullptr) << where;
      const Rect d = control->ScreenRect(), z = zone->AreaTouch;
      EXPECT_NEAR(z.x, d.x, 0.5f) << where;
      EXPECT_NEAR(z.y, d.y, 0.5f) << where;
      EXPECT_NEAR(z.width, d.width, 0.5f) << where;
      EXPECT_NEAR(z.height, d.height, 0.5f) << where;
      // Touches in touch space (y up): the drawn centre and corners inside, a little past each edge outside.
      const float m = 0.1f, off = 3;
      const struct {
        float gx, gy;
        bool in;
      } probes[] = {{d.x + d.width / 2, d.y + d.height / 2, true},
                    {d.x + m, d.y + m, true},
                    {d.x + d.width - m, d.y + d.height - m, true},
                    {d.x - off, d.y + d.height / 2, false},
                    {d.x + d.width + off, d.y + d.height / 2, false},
                    {d.x + d.width / 2, d.y - off, false},
                    {d.x + d.width / 2, d.y + d.height + off, false}};
      for (const auto& p : probes) {
        const int id = finger++;
        in.FeedTouch(id, TouchPhase::Began, {p.gx, H - p.gy});
        in.Sample();
        EXPECT_EQ(zone->OnTouchPress(), p.in) << where << ": a touch at (" << p.gx << ", " << p.gy << ")";
        in.FeedTouch(id, TouchPhase::Ended, {p.gx, H - p.gy});
        in.Sample();
        in.Sample();
      }
    }
  }
}

// The flight display scales as the mission HUD does: on every screen its boxes and on-screen
// controls lie on it and apart, and a passing notice covers none of them.
TEST(ScreenLayoutTest, TheFlightDisplayKeepsItsBoxesApartOnEveryScreen) {
  const char* steady[] = {"KillPanel", "TimerPanel", "HealthPanel", "PauseButton", "Ammo", "WeaponIcon0", "ControlsHint"};
  const char* passing[] = {"TimeUp", "Highlight", "Reloading"};
  const struct {
    int w, h;
  } screens[] = {{1280, 720}, {800, 600}, {720, 1280}, {2560, 1440}, {1024, 768}};
  SceneWorld s("Flight");
  for (const auto& screen : screens) {
    const std::string where = "Flight at " + std::to_string(screen.w) + " x " + std::to_string(screen.h);
    s.io.Input().SetScreenSize(screen.w, screen.h);
    const float W = static_cast<float>(screen.w), H = static_cast<float>(screen.h);
    NamedRects boxes, notices;
    for (const char* name : steady)
      for (GameObject* go : s.Named(name)) boxes.emplace_back(name, ScreenRectOf(*go));
    for (const char* name : passing)
      for (GameObject* go : s.Named(name)) notices.emplace_back(name, ScreenRectOf(*go));
    for (auto& go : s.tw.world.Objects())
      if (auto* c = go->GetComponent<TouchControl>()) {
        const Rect g = c->ScreenRect();
        boxes.emplace_back(go->Name(), Rect{g.x, H - g.y - g.height, g.width, g.height});
      }
    ASSERT_GE(boxes.size(), 13u) << where;
    ExpectOnScreenAndApart(where, boxes, notices, W, H);
  }
}

// The store keeps the shop's own key spellings; what the player reads in play is the shop's name.
TEST(ScreenLayoutTest, TheAmmoPanelNamesEachWeaponAsTheShopDoes) {
  std::vector<std::string> shopTexts;
  {
    SceneWorld shop("WeaponSlection");
    for (auto& go : shop.tw.world.Objects())
      if (const Text* t = go->GetComponent<Text>()) shopTexts.push_back(t->text);
  }
  SceneWorld play("GamePlay 1");
  int guns = 0;
  for (auto& go : play.tw.world.Objects()) {
    const Gun* g = go->GetComponent<Gun>();
    if (!g) continue;
    ++guns;
    EXPECT_NE(std::find(shopTexts.begin(), shopTexts.end(), g->displayName), shopTexts.end())
        << go->Name() << " is called \"" << g->displayName << "\" in play, which the shop never says";
  }
  EXPECT_EQ(guns, 4);
}

// Pixels a text is drawn at: its size through every scale above it and its own.
float TextPixels(const Text& text, const RectTransform& rt) {
  const float units = rt.Size().y;
  return static_cast<float>(text.fontSize) * (units > 0 ? rt.ScreenRect().height / units : rt.ParentScreenScale().y);
}

// Whether a button stands above it: its own label or part.
bool InsideButton(const GameObject& go) {
  for (Transform* t = go.GetTransform().Parent(); t; t = t->Parent())
    if (t->Owner().GetComponent<Button>()) return true;
  return false;
}

// The front-end screens lay themselves out afresh in portrait and on 4:3 rather than shrink: on
// each screen every box lies on it, no two buttons seen together overlap nor does a button cover
// a text seen with it on its canvas, a button's label lies on its button and every text reads.
// Buttons are seen together when the nearest hidden panel above them is the same one (or none).
TEST(ScreenLayoutTest, TheFrontEndScreensReadAndKeepTheirButtonsApartOnEveryScreen) {
  const struct {
    int w, h;
  } screens[] = {{1280, 720}, {2560, 1440}, {720, 1280}, {600, 1000}, {800, 600}, {1024, 768}};
  const struct {
    const char* scene;
    std::vector<const char*> canvases;
  } scenes[] = {{"MainMenu", {"MenuCanvas", "StoreNotice", "Loading"}},
                {"MissionSelection", {"Canvas", "MainLoading"}},
                {"WeaponSlection", {"Canvas"}},
                {"CharacterSelection", {"Canvas", "Plate"}},
                {"Mission 1", {"Canvas", "MainLoading"}},
                {"Mission 2", {"Canvas", "MainLoading"}},
                {"Mission 3", {"Canvas", "MainLoading"}},
                {"Mission 4", {"Canvas", "MainLoading"}}};
  for (const auto& [scene, canvases] : scenes) {
    SceneWorld s(scene);
    for (const auto& screen : screens) {
      const std::string where = std::string(scene) + " at " + std::to_string(screen.w) + " x " + std::to_string(screen.h);
      s.io.Input().SetScreenSize(screen.w, screen.h);
      const float W = static_cast<float>(screen.w), H = static_cast<float>(screen.h);
      struct Seen {
        std::string name;
        Rect rect;
        const GameObject* group;
        const GameObject* canvas;
      };
      std::vector<Seen> buttons, captions;
      int texts = 0;
      for (const char* canvas : canvases) {
        auto roots = s.Named(canvas);
        ASSERT_GE(roots.size(), 1u) << where << ": " << canvas;
        struct Item {
          Transform* t;
          const GameObject* group;
          bool scrolled;
          const GameObject* canvas;
        };
        std::vector<Item> todo;
        for (GameObject* root : roots)
          for (Transform* c : root->GetTransform().Children())
            todo.push_back({c, root->ActiveInHierarchy() ? nullptr : root, false, root});
        while (!todo.empty()) {
          auto [t, group, scrolled, canvas] = todo.back();
          todo.pop_back();
          GameObject& go = t->Owner();
          if (!go.ActiveSelf()) group = &go;
          // A scroll view's content runs past its viewport by design.
          const bool inside = scrolled || go.GetComponent<ScrollView>() != nullptr;
          for (Transform* c : t->Children()) todo.push_back({c, group, inside, canvas});
          const RectTransform* rt = go.GetComponent<RectTransform>();
          if (!rt) continue;
          const Rect r = rt->ScreenRect();
          // A band may run past both sides of the screen.
          const bool band = r.x <= 0 && r.x + r.width >= W && !go.GetComponent<Button>();
          // Only what is drawn or pressed is seen; a bare rectangle may be a mark the code reads.
          const bool seen = go.GetComponent<Image>() || go.GetComponent<Text>() || go.GetComponent<Button>();
          if (!inside && !band && seen) {
            EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= W + 0.5f && r.y + r.height <= H + 0.5f)
                << where << ": " << go.Name() << " " << Describe(r) << " is off the screen";
          }
          if (const Text* text = go.GetComponent<Text>()) {
            const float pixels = TextPixels(*text, *rt);
            EXPECT_GE(pixels, 14.0f) << where << ": " << go.Name() << " \"" << text->text << "\" is " << pixels
                                     << " pixels tall";
            ++texts;
          }
          // A button's label and shade keep within its width.
          const GameObject& up = t->Parent()->Owner();
          if (const auto* button = up.GetComponent<RectTransform>(); button && up.GetComponent<Button>() && seen) {
            const Rect b = button->ScreenRect();
            EXPECT_TRUE(r.x >= b.x - 0.5f && r.x + r.width <= b.x + b.width + 0.5f)
                << where << ": " << go.Name() << " " << Describe(r) << " runs past its button " << up.Name() << " "
                << Describe(b);
          }
          if (go.GetComponent<Button>() && !inside) buttons.push_back({go.Name(), r, group, canvas});
          if (go.GetComponent<Text>() && !inside && !InsideButton(go)) captions.push_back({go.Name(), r, group, canvas});
        }
      }
      EXPECT_GE(texts, 20) << where;
      for (std::size_t i = 0; i < buttons.size(); ++i) {
        for (std::size_t j = i + 1; j < buttons.size(); ++j)
          if (buttons[i].group == buttons[j].group) {
            EXPECT_FALSE(Overlap(buttons[i].rect, buttons[j].rect))
                << where << ": " << buttons[i].name << " " << Describe(buttons[i].rect) << " and " << buttons[j].name
                << " " << Describe(buttons[j].rect);
          }
        for (const Seen& c : captions)
          if (c.group == buttons[i].group && c.canvas == buttons[i].canvas) {
            EXPECT_FALSE(Overlap(buttons[i].rect, c.rect))
                << where << ": the text " << c.name << " " << Describe(c.rect) << " under " << buttons[i].name << " "
                << Describe(buttons[i].rect);
          }
      }
    }
  }
}

// The story list's backdrop hides the selection screen's buttons under it and leaves those still
// in use whole: none is half covered, and none lies under the list's own buttons.
TEST(ScreenLayoutTest, TheStoryListsBackdropCoversNoButtonInPart) {
  SceneWorld s("MissionSelection");
  s.tw.Frames(1);
  MissionSelection* screen = nullptr;
  for (auto& go : s.tw.world.Objects())
    if (auto* m = go->GetComponent<MissionSelection>()) screen = m;
  ASSERT_NE(screen, nullptr);
  screen->Missions();
  auto backdrop = s.Named("ListBackdrop"), buttons = s.Named("Buttons");
  ASSERT_EQ(backdrop.size(), 1u);
  ASSERT_EQ(buttons.size(), 1u);
  for (const auto& [w, h] : {std::pair{1280, 720}, {800, 600}, {2560, 1440}, {720, 1280}, {600, 1000}}) {
    s.io.Input().SetScreenSize(w, h);
    const Rect b = ScreenRectOf(*backdrop[0]);
    int whole = 0;
    for (Button* button : buttons[0]->GetComponentsInChildren<Button>()) {
      GameObject* go = &button->GetTransform().Owner();
      const Rect r = ScreenRectOf(*go);
      const bool under = r.x >= b.x && r.y >= b.y && r.x + r.width <= b.x + b.width && r.y + r.height <= b.y + b.height;
      EXPECT_TRUE(under || !Overlap(r, b)) << w << " x " << h << ": " << go->Name() << " " << Describe(r)
                                           << " is half under the backdrop " << Describe(b);
      whole += !under;
      if (under) continue;
      for (Button* own : backdrop[0]->GetTransform().Parent()->Owner().GetComponentsInChildren<Button>()) {
        const Rect o = ScreenRectOf(own->GetTransform().Owner());
        EXPECT_FALSE(Overlap(r, o)) << w << " x " << h << ": " << go->Name() << " " << Describe(r) << " and the list's "
                                    << own->GetTransform().Owner().Name() << " " << Describe(o);
      }
    }
    EXPECT_GE(whole, 2) << w << " x " << h << ": the back and survivors buttons are hidden";
  }
}

// The box on the screen round every part of a model, as the main camera sees it; false when no
// part is drawn.
bool ModelOnScreen(Transform& model, Rect& out) {
  Camera* camera = Camera::Main();
  if (!camera) return false;
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  std::vector<Transform*> todo{&model};
  while (!todo.empty()) {
    Transform* t = todo.back();
    todo.pop_back();
    for (Transform* c : t->Children()) todo.push_back(c);
    const Renderer* r = t->Owner().GetComponent<Renderer>();
    if (!r) continue;
    const Bounds b = r->WorldBounds();
    for (int corner = 0; corner < 8; ++corner) {
      const Vec3 q = camera->WorldToScreenPoint({corner & 1 ? b.Max().x : b.Min().x, corner & 2 ? b.Max().y : b.Min().y,
                                                 corner & 4 ? b.Max().z : b.Min().z});
      x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
    }
  }
  out = {x0, y0, x1 - x0, y1 - y0};
  return x1 >= x0;
}

// The cameras of the armory, the survivor selection and the main menu stand elsewhere on narrow
// screens, so each rifle on show, the survivor and the menu's zombie stay whole in view and clear
// of the panels and buttons beside them
// (the rifle's arrows flank it, and a box round a turned rifle runs past its ends).
TEST(ScreenLayoutTest, TheShowcaseModelsStayWholeInViewAndClearOfTheButtonsOnEveryScreen) {
  const struct {
    const char* scene;
    const char* holder;  // the models are its children
    bool holderIsModel;
    std::vector<const char*> clear;
  } cases[] = {{"WeaponSlection", "Display", false, {"Specs0", "SelectButton", "PricePanel"}},
               {"CharacterSelection", "Survivor0", true,
                {"PoseStand", "PoseSalute", "PoseCheer", "CamoPanel", "LoadoutPanel", "PreviousSurvivor", "NextSurvivor",
                 "Name", "Desc", "Title"}},
               {"MainMenu", "Zombie", true,
                {"PlayButton", "ContinueButton", "FeedbackButton", "MoreAppsButton", "SettingsButton", "ExitButton", "GameName"}}};
  for (const auto& c : cases) {
    SceneWorld s(c.scene);
    s.tw.Frames(1);
    auto holder = s.Named(c.holder);
    ASSERT_EQ(holder.size(), 1u) << c.scene;
    std::vector<Transform*> models;
    if (c.holderIsModel) models.push_back(&holder[0]->GetTransform());
    else for (Transform* m : holder[0]->GetTransform().Children()) models.push_back(m);
    for (const auto& [w, h] : {std::pair{1280, 720}, {800, 600}, {1024, 768}, {2560, 1440}, {720, 1280}, {600, 1000}}) {
      s.io.Input().SetScreenSize(w, h);
      s.tw.Frames(1);
      for (Transform* model : models) {
        const std::string where = std::string(c.scene) + ": " + model->Owner().Name() + " at " + std::to_string(w) + " x " +
                                  std::to_string(h);
        Rect box;
        ASSERT_TRUE(ModelOnScreen(*model, box)) << where;
        EXPECT_TRUE(box.x >= 0 && box.y >= 0 && box.x + box.width <= static_cast<float>(w) &&
                    box.y + box.height <= static_cast<float>(h))
            << where << ": seen at " << Describe(box);
        for (const char* name : c.clear)
          for (GameObject* go : s.Named(name)) {
            const Rect r = ScreenRectOf(*go);
            EXPECT_FALSE(Overlap(box, r)) << where << ": seen at " << Describe(box) << " under " << name << " " << Describe(r);
          }
      }
    }
  }
}

// A line that sends the player to the danger zone needs a zone on the map to go to.
TEST(ScreenLayoutTest, TheDangerZoneIsNamedOnlyWhereTheMapShowsOne) {
  for (const char* scene : {"GamePlay 1", "GamePlay 2", "GamePlay", "Story"}) {
    SceneWorld s(scene);
    bool zone = false;
    std::vector<std::string> naming;
    for (auto& go : s.tw.world.Objects()) {
      if (const auto* m = go->GetComponent<MinimapMarker>(); m && m->area > 0) zone = true;
      if (const Text* t = go->GetComponent<Text>(); t && t->text.find("danger zone") != std::string::npos)
        naming.push_back(go->Name() + " \"" + t->text + "\"");
    }
    if (zone) continue;
    for (const std::string& n : naming) ADD_FAILURE() << scene << " has no danger zone, yet " << n;
  }
}

TEST(ScreenLayoutTest, NoScreenTextMisleads) {
  struct Wrong {
    const char* text;
    const char* why;
  };
  const Wrong wrongs[] = {
      {"SNIPPER", "the weapon's name is misspelt (the store key keeps its spelling, the screen must not)"},
      {"Use FEEDBACK", "the feedback button opens nothing"},
      // What a mode's card promises is where its levels are fought.
      {"rooftops", "mode II is fought in a desert camp"},
      {"highway", "mode III is fought on a snowbound forest road"},
      {"bunker", "mode IV is fought in overgrown ruins"},
  };
  for (const char* scene : {"MainMenu", "MissionSelection", "CharacterSelection", "WeaponSlection", "Mission 1",
                            "Mission 2", "Mission 3", "Mission 4"}) {
    SceneWorld s(scene);
    for (auto& go : s.tw.world.Objects()) {
      const Text* t = go->GetComponent<Text>();
      if (!t) continue;
      for (const Wrong& w : wrongs)
        EXPECT_EQ(t->text.find(w.text), std::string::npos) << scene << ": " << go->Name() << " says \"" << w.text
                                                             << "\": " << w.why;
    }
  }
}

}  // namespace
}  // namespace rw
