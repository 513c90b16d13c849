// What the player reads on the screens as laid out by the scene files: nothing covers a level
// number or the HUD's boxes, and no text misleads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/SceneLoader.h"
#include "platform/Objects.h"
#include "platform/UI.h"
#include "support/MemoryStore.h"
#include "support/TestSupport.h"

namespace rw {
namespace {

struct SceneWorld {
  test::MemoryStore store;
  test::TestWorld tw{WorldOptions{.assetsDir = ROTWATCH_ASSETS_DIR}};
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
  return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + " x " +
         std::to_string(r.height) + ")";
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
  for (const char* scene : {"GamePlay 1", "GamePlay 2", "GamePlay", "Story", "Flight"}) {
    SceneWorld s(scene);
    auto banners = s.Named("IntroBanner");
    ASSERT_EQ(banners.size(), 1u) << scene;
    const Rect banner = ScreenRectOf(*banners[0]);
    for (const char* box : {"TimerPanel", "KillCounter", "PauseButton", "AmmoPanel", "ControlsHint"}) {
      for (GameObject* go : s.Named(box)) {
        const Rect r = ScreenRectOf(*go);
        EXPECT_FALSE(Overlap(banner, r)) << scene << ": banner " << Describe(banner) << " covers " << box << " "
                                         << Describe(r);
      }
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

TEST(ScreenLayoutTest, NoScreenTextMisleads) {
  struct Wrong {
    const char* text;
    const char* why;
  };
  const Wrong wrongs[] = {
      {"SNIPPER", "the weapon's name is misspelt (the store key keeps its spelling, the screen must not)"},
      {"Use FEEDBACK", "the feedback button opens nothing"},
  };
  for (const char* scene : {"MainMenu", "MissionSelection", "CharacterSelection", "WeaponSlection", "Mission 1"}) {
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
