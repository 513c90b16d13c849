/*
 * Runs the weapon shop as pages numbered 0 to 3 by index. nextOrprevious moves index, and ShowPage
 * redraws the page, offers Select or Buy by the ownership ProgressRules reports, and keeps the
 * price in wprice for Buy. OnStart has to come first, as it loads the stored credit into tCash.
 * Buy records the purchase and the reduced credit, then sets once, which makes the next OnFrame
 * check ownership again.
 */
#include "screens/WeaponSlection.h"

#include <array>
#include <charconv>

#include "platform/Format.h"
#include "platform/Log.h"
#include "platform/Scenes.h"
#include "progress/GlobalScripts.h"
#include "progress/ProgressRules.h"
#include "progress/SettingsStore.h"
#include "screens/ClickSound.h"

namespace rw {

namespace {

// Indexed by page. ShowPage reads it for pages 1 to 3 only, since page 0 shows "Using" instead of
// a price.
constexpr std::array<const char*, 4> kPrices = {"", "1000", "2000", "3000"};
const char* const kLowCredit = "Sorry! You have low credit";

// The shop keeps its numbers in its texts and reads them back, as its price and credit
// labels are what the player sees; a text that is not a number reads as 0.
int ParseInt(const std::string& text) {
  int v = 0;
  std::from_chars(text.data(), text.data() + text.size(), v);
  return v;
}

}  // namespace

void WeaponSlection::OnStart() {
  SettingsStore::WriteInt("Count0", 1);
  SettingsStore::WriteInt("Buy", 0);
  Weapons[0]->SetActive(true);
  WeaponPrice->text = "Using";
  Message->text = "";
  SelectButton->SetActive(true);
  BuyButton->SetActive(false);
  cash->text = Format::Int(SettingsStore::ReadInt("LevelScore"));
  tCash = ParseInt(cash->text);
}

void WeaponSlection::OnFrame() {
  if (once) Refresh();
  // Worked out from the price text every frame, so the methods that write the text need not touch
  // the caption.
  if (priceCaption) priceCaption->SetActive(WeaponPrice->text != "Using");
}

void WeaponSlection::ShowSelect() {
  SelectButton->SetActive(true);
  BuyButton->SetActive(false);
  WeaponPrice->text = "Using";
}

void WeaponSlection::Refresh() {
  once = false;
  // Only the shown page's weapon counts: a refused purchase must not offer Select for a
  // weapon that was never bought because another one was.
  if (ProgressRules::OwnsWeapon(index)) ShowSelect();
}

void WeaponSlection::ShowPage() {
  Weapons[index]->SetActive(true);
  for (int i = 0; i < 4; ++i)
    if (i != index) Weapons[i]->SetActive(false);
  if (index == 0) {
    WeaponPrice->text = "Using";
    Message->text = "";
    SelectButton->SetActive(true);
    BuyButton->SetActive(false);
  } else {
    WeaponPrice->text = kPrices[static_cast<std::size_t>(index)];
    Message->text = "";
    // Has to be read before ShowSelect runs further down: for an owned weapon that call replaces
    // the price text with "Using", which would parse as 0. Page 2 gives 2000.
    wprice = ParseInt(WeaponPrice->text);
  }
  specs[index]->SetActive(true);
  for (int i = 0; i < 4; ++i)
    if (i != index) specs[i]->SetActive(false);
  if (index != 0) {
    if (ProgressRules::OwnsWeapon(index)) {
      ShowSelect();
    } else {
      SelectButton->SetActive(false);
      BuyButton->SetActive(true);
    }
  }
  GlobalScripts::weaponIndex = ProgressRules::WeaponSlot(index);
}

void WeaponSlection::nextOrprevious(int ButtonIndex) {
  PlayClick(*this, buttonSound);
  if (ButtonIndex == 0 && index < 3) ++index;
  if (ButtonIndex == 1 && index > 0) --index;
  ShowPage();
}

void WeaponSlection::Select() {
  PlayClick(*this, buttonSound);
  GlobalScripts::weaponIndex = ProgressRules::WeaponSlot(index);
  Scenes::Load("Mission 1");
  Log::Write("Select Button Index Value: " + Format::Int(index));
}

void WeaponSlection::Back() {
  PlayClick(*this, buttonSound);
  Scenes::Load("MainMenu");
}

void WeaponSlection::Buy() {
  PlayClick(*this, buttonSound);
  // Credit equal to the price is enough to buy.
  if (tCash < wprice) {
    Message->text = kLowCredit;
  } else if (index != 0) {
    const std::string& weaponKey = ProgressRules::WeaponKey(index);
    const std::string& countKey = ProgressRules::CountKey(index);
    SettingsStore::WriteInt(weaponKey, 1);
    SettingsStore::WriteInt(countKey, 1);
    // With 2500 in credit on page 1, the price of 1000 leaves 1500. That goes to the label and to
    // the store, where OnStart finds it on the next visit.
    tCash -= wprice;
    cash->text = Format::Int(tCash);
    SettingsStore::WriteInt("LevelScore", tCash);
    if (index == 2 && tCash < wprice) {
      Message->text = kLowCredit;
      SelectButton->SetActive(false);
    } else {
      SelectButton->SetActive(true);
    }
    BuyButton->SetActive(false);
    Log::Write("Buy " + weaponKey + " " + Format::Int(SettingsStore::ReadInt(weaponKey)));
    Log::Write("Buy " + countKey + " " + Format::Int(SettingsStore::ReadInt(countKey)));
  }
  once = true;
}

}  // namespace rw
