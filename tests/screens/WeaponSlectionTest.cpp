// The weapon shop: pages, purchases against the credits read on opening, and the refresh of
// the buttons on the frame after Buy.
#include <gtest/gtest.h>

#include <map>

#include "progress/GlobalScripts.h"
#include "progress/SettingsStore.h"
#include "screens/ScreenFixture.h"
#include "screens/WeaponSlection.h"

namespace rw {
namespace {

// Builds the shop with four weapons and their specs, matched by index, so a page number serves for
// both lists. The text and button pointers are kept here for the tests to read.
struct Shop : test::ScreenFixture {
  WeaponSlection* shop = nullptr;
  Text* price = nullptr;
  Text* cash = nullptr;
  Text* message = nullptr;
  GameObject* select = nullptr;
  GameObject* buy = nullptr;

  // Opens the shop (its first frame runs) with these keys stored.
  explicit Shop(const std::map<std::string, int>& keys = {}) {
    GlobalScripts::Reset();
    // The keys must be stored before the first frame below, because the shop reads its credits
    // when it opens and purchases are counted against that reading.
    for (auto& [k, v] : keys) SettingsStore::WriteInt(k, v);
    shop = &Screen<WeaponSlection>("Shop");
    for (int i = 0; i < 4; ++i) {
      shop->Weapons.push_back(&Object("Weapon" + std::to_string(i), i == 0));
      shop->specs.push_back(&Object("Specs" + std::to_string(i), i == 0));
    }
    select = &Object("Select");
    buy = &Object("Buy");
    shop->SelectButton = select;
    shop->BuyButton = buy;
    shop->WeaponPrice = price = &TextObject("Price");
    shop->cash = cash = &TextObject("Cash");
    shop->Message = message = &TextObject("Message");
    shop->buttonSound = click;
    Frames(1);
  }
  // Moves forward that many pages from the current one, which is page 0 in a newly opened shop.
  // Button index 0 means next and 1 means previous.
  void Page(int page) {
    for (int i = 0; i < page; ++i) shop->nextOrprevious(0);
  }
  // Gives the index of the one active weapon, -1 if none is active and -2 if several are. A match
  // with a page number therefore also proves that the other weapons are hidden.
  int Shown() const {
    int shown = -1;
    for (int i = 0; i < 4; ++i)
      if (shop->Weapons[i]->ActiveSelf()) shown = shown == -1 ? i : -2;
    return shown;
  }
};

TEST(WeaponSlectionTest, FreshInstallOffersOnlyTheDefaultWeapon) {
  Shop s;
  EXPECT_EQ(s.cash->text, "0");
  EXPECT_EQ(s.price->text, "Using");
  EXPECT_TRUE(s.select->ActiveSelf());
  EXPECT_FALSE(s.buy->ActiveSelf());
  // Opening the shop stores the default weapon's count flag itself, as this test starts with no
  // keys.
  EXPECT_EQ(SettingsStore::ReadInt("Count0"), 1);
  EXPECT_TRUE(Store::HasKey("Buy"));
  EXPECT_EQ(GlobalScripts::weaponIndex, 0) << "opening the shop chooses nothing";

  struct PageCase {
    int page;
    const char* price;
    int weaponIndex;
  };
  // Each case moves one page on from the last, so the rows must stay in page order. The weapon
  // index does not follow that order, and paging sets it even for a weapon that is not owned yet.
  for (PageCase c : {PageCase{1, "1000", 7}, {2, "2000", 5}, {3, "3000", 3}}) {
    s.shop->nextOrprevious(0);
    EXPECT_EQ(s.Shown(), c.page);
    EXPECT_TRUE(s.shop->specs[c.page]->ActiveSelf());
    EXPECT_EQ(s.price->text, c.price);
    EXPECT_FALSE(s.select->ActiveSelf()) << c.page;
    EXPECT_TRUE(s.buy->ActiveSelf()) << c.page;
    EXPECT_EQ(GlobalScripts::weaponIndex, c.weaponIndex);
  }
  // Next on the last page and previous on the first show the same page again, with a click.
  s.message->text = "stale";
  // Set to a value no page uses, so the 3 found below proves that a press on the last page writes
  // the index again.
  GlobalScripts::weaponIndex = 0;
  int clicks = s.Clicks();
  s.shop->nextOrprevious(0);
  EXPECT_EQ(s.Shown(), 3);
  EXPECT_EQ(s.message->text, "");
  EXPECT_EQ(GlobalScripts::weaponIndex, 3);
  EXPECT_EQ(s.Clicks(), clicks + 1);
  // Three presses go from page 3 to page 0, and the fourth pushes against the first page.
  for (int i = 0; i < 4; ++i) s.shop->nextOrprevious(1);
  EXPECT_EQ(s.Shown(), 0);
  EXPECT_EQ(s.price->text, "Using");
  EXPECT_TRUE(s.select->ActiveSelf());
  EXPECT_TRUE(s.shop->specs[0]->ActiveSelf());
  EXPECT_FALSE(s.shop->specs[3]->ActiveSelf());
  EXPECT_EQ(GlobalScripts::weaponIndex, 6);
  s.shop->nextOrprevious(7);
  EXPECT_EQ(s.Shown(), 0) << "an unknown button index leaves the page";
}

// One purchase, checked in two stages, because the price text and the buttons are refreshed only
// on the frame after Buy.
struct BuyCase {
  const char* what;
  int credits;
  int page;
  std::map<std::string, int> owned;
  // Straight after Buy:
  std::string cash, message;
  bool select, buyShown;
  // On the next frame:
  std::string priceAfter;
  bool selectAfter;
  std::map<std::string, int> stored;  // -1: expect absent
};

// The prices are 1000, 2000 and 3000 for pages 1 to 3. A purchase takes the price off the credits,
// as in 3200 - 3000 = 200, and stores both the weapon's flag and its count flag. A refusal at 999
// leaves the credits alone and stores neither.
TEST(WeaponSlectionTest, BuyingSpendsTheCreditsReadOnOpening) {
  const char* low = "Sorry! You have low credit";
  const std::vector<BuyCase> cases = {
      {"exactly enough for the Snipper", 1000, 1, {}, "0", "", true, false, "Using", true,
       {{"LevelScore", 0}, {"Snipper", 1}, {"Count1", 1}}},
      {"one credit short", 999, 1, {}, "999", low, false, true, "1000", false,
       {{"LevelScore", 999}, {"Snipper", -1}, {"Count1", -1}}},
      {"the AK47 leaves less than its price", 2500, 2, {}, "500", low, false, false, "Using", true,
       {{"LevelScore", 500}, {"AK47", 1}, {"Count2", 1}}},
      {"the ShotGun", 3200, 3, {}, "200", "", true, false, "Using", true,
       {{"LevelScore", 200}, {"ShotGun", 1}, {"Count3", 1}}},
      // Owning another weapon does not make a refused one usable.
      {"refused ShotGun with the Snipper owned", 100, 3, {{"Snipper", 1}, {"Count1", 1}}, "100", low, false, true,
       "3000", false, {{"ShotGun", -1}, {"Count3", -1}, {"LevelScore", 100}}},
      {"the M4 page buys nothing", 5000, 0, {}, "5000", "", true, false, "Using", true,
       {{"M4", -1}, {"LevelScore", 5000}}},
  };
  for (const BuyCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Copied because the case is const and the credits have to go in under LevelScore before the
    // shop opens.
    std::map<std::string, int> keys = c.owned;
    keys["LevelScore"] = c.credits;
    Shop s(keys);
    s.Page(c.page);
    s.shop->Buy();
    EXPECT_EQ(s.cash->text, c.cash);
    EXPECT_EQ(s.message->text, c.message);
    EXPECT_EQ(s.select->ActiveSelf(), c.select);
    EXPECT_EQ(s.buy->ActiveSelf(), c.buyShown);
    s.Frames(1);
    EXPECT_EQ(s.price->text, c.priceAfter);
    EXPECT_EQ(s.select->ActiveSelf(), c.selectAfter);
    EXPECT_EQ(s.message->text, c.message) << "the refresh leaves the message";
    // Absence is tested with HasKey, since a key that holds 0, such as LevelScore after spending
    // everything, is still present.
    for (auto& [k, v] : c.stored) {
      if (v == -1)
        EXPECT_FALSE(Store::HasKey(k)) << k;
      else
        EXPECT_EQ(SettingsStore::ReadInt(k), v) << k;
    }
  }
}

TEST(WeaponSlectionTest, PurchasesLogAndOwnedWeaponsShowSelect) {
  // The AK47 has both of its flags, while the ShotGun lacks Count3. The pages below show that
  // owning a weapon takes both.
  Shop s({{"LevelScore", 4000}, {"AK47", 1}, {"Count2", 1}, {"ShotGun", 1}});
  s.Page(1);
  s.shop->Buy();
  // The whole log is compared, so opening the shop and paging must add no game lines of their own.
  EXPECT_EQ(s.tw.Lines(), (std::vector<std::string>{"Buy Snipper 1", "Buy Count1 1"}));
  s.shop->nextOrprevious(0);
  EXPECT_EQ(s.price->text, "Using") << "the AK47 is owned";
  EXPECT_TRUE(s.select->ActiveSelf());
  s.shop->nextOrprevious(0);
  EXPECT_EQ(s.price->text, "3000") << "a weapon flag without its count flag is not owned";
  EXPECT_TRUE(s.buy->ActiveSelf());

  // Goes back from page 3 to the AK47 on page 2. Select logs the page number, 2, while weaponIndex
  // holds that page's weapon index, 5.
  s.shop->nextOrprevious(1);
  s.shop->Select();
  EXPECT_EQ(GlobalScripts::weaponIndex, 5);
  EXPECT_EQ(s.tw.Lines().back(), "Select Button Index Value: 2");
}

}  // namespace
}  // namespace rw
