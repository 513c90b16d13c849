// A store that could not be read is kept aside and the player is told so on the main menu.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "support/RunRotwatch.h"

namespace rw {
namespace {

namespace fs = std::filesystem;

TEST(StoreNoticeTest, AnUnreadableStoreIsNamedOnTheMainMenuOnce) {
  std::string pattern = testing::TempDir() + "rotwatch-notice-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  const std::string store = (dir / "settings.db").string();
  std::ofstream(store, std::ios::binary) << "these bytes are no settings store";
  const std::string fixtures = std::string(ROTWATCH_TEST_DIR) + "/fixtures/screens/";

  test::Result first = test::Rotwatch("--drive " + test::Quoted(fixtures + "store_notice.drive") + " --store " +
                                      test::Quoted(store));
  ASSERT_EQ(first.status, 0) << first.output;
  std::smatch m;
  const std::regex notice(
      "Your saved progress could not be read\\. It was kept as (settings\\.db\\.unreadable-[0-9-]+), and a new game "
      "was started\\.");
  ASSERT_TRUE(std::regex_search(first.output, m, notice)) << first.output;
  // The name shown is the file beside the new store, with no folder of the machine in it.
  EXPECT_TRUE(fs::exists(dir / m[1].str())) << m[1];
  EXPECT_THAT(first.output, ::testing::Not(::testing::HasSubstr("kept as " + dir.string())));

  test::Result second = test::Rotwatch("--drive " + test::Quoted(fixtures + "store_notice_none.drive") +
                                       " --store " + test::Quoted(store));
  EXPECT_EQ(second.status, 0) << second.output;
  fs::remove_all(dir);
}

}  // namespace
}  // namespace rw
