// The build order: a file listed twice gives its scene a second name at its first position.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/SceneCatalog.h"

namespace rw {
namespace {

TEST(SceneCatalogTest, AFileListedAgainIsASecondNameWithoutAPositionOfItsOwn) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("rw_catalog_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  fs::create_directories(dir);
  // "scenes/./Menu.json" and "scenes/Menu.json" are different texts for one file, so the catalog
  // must compare the paths they lead to.
  std::ofstream(dir / "build.json") << R"({"scenes": [{"name": "Menu", "file": "scenes/Menu.json"},
    {"name": "Next", "file": "scenes/Next.json"}, {"name": "menu", "file": "scenes/./Menu.json"}]})";
  SceneCatalog c;
  EXPECT_EQ(c.Load(dir.string()), "");
  // Three entries but two files: "menu" shares position 0 and "Next" stays at 1.
  EXPECT_EQ(c.Count(), 2);
  EXPECT_EQ(c.IndexOf("menu"), 0);
  EXPECT_EQ(c.IndexOf("Menu"), 0);
  EXPECT_EQ(c.IndexOf("Next"), 1);
  // Names are matched by case, or "MENU" would find the menu too.
  EXPECT_EQ(c.IndexOf("MENU"), -1);
  fs::remove_all(dir);
}

TEST(SceneCatalogTest, TheFlightMenuButtonsSecondNameReachesTheMainMenu) {
  SceneCatalog c;
  ASSERT_EQ(c.Load(ROTWATCH_ASSETS_DIR), "");
  EXPECT_EQ(c.IndexOf("Mainmenu"), c.IndexOf("MainMenu"));
  // Needed besides the line above, where two unknown names would both give -1 and pass.
  EXPECT_EQ(c.IndexOf("Mainmenu"), 0);
  EXPECT_EQ(c.At(c.Count() - 1)->name, "Flight");
}

}  // namespace
}  // namespace rw
