/*
 * Keeps the progress rules as integer flags and counters in SettingsStore, so each call reads the
 * stored state afresh and holds none itself. The weapon lookups share one index across three
 * parallel tables.
 */
#include "progress/ProgressRules.h"

#include <array>

#include "platform/Errors.h"
#include "platform/Numeric.h"
#include "progress/SettingsStore.h"

namespace rw {

namespace {
// Entry i here, in kCounts and in kSlots describes the same weapon, so the three must keep one
// order.
const std::array<std::string, 4> kWeapons = {"M4", "Snipper", "AK47", "ShotGun"};
const std::array<std::string, 4> kCounts = {"Count0", "Count1", "Count2", "Count3"};
constexpr std::array<int, 4> kSlots = {6, 7, 5, 3};

std::size_t WeaponIndex(int index) {
  if (index < 0 || index > 3) throw IndexOutOfRangeError("weapon index " + std::to_string(index) + " is not 0 .. 3");
  return static_cast<std::size_t>(index);
}
}  // namespace

void ProgressRules::UnlockAfterWin(std::int32_t n) {
  for (int m = 1; m <= 4; ++m) {
    if (SettingsStore::ReadInt(ModeKey(m)) != 1) continue;
    if (n < 0 || n > 9) continue;
    // Only the newest open level advances the count: winning n = 3 turns 4 into 5, while replaying
    // n = 1 leaves 5 alone.
    if (SettingsStore::ReadInt(OpenCountKey(m)) == n + 1) SettingsStore::WriteInt(OpenCountKey(m), n + 2);
  }
}

std::int32_t ProgressRules::CountFailure() {
  std::int32_t v = SettingsStore::ReadInt("onfail");
  // A stored 4 or more wraps to 0.
  std::int32_t next = v < 4 ? num::Add(v, 1) : 0;
  SettingsStore::WriteInt("onfail", next);
  return next;
}

void ProgressRules::SelectMode(int mode) {
  SettingsStore::WriteInt(ModeKey(mode), 1);
  for (int m = 1; m <= 4; ++m)
    if (m != mode) SettingsStore::WriteInt(ModeKey(m), 0);
}

bool ProgressRules::OwnsWeapon(int index) {
  std::size_t i = WeaponIndex(index);
  return SettingsStore::ReadInt(kWeapons[i]) == 1 && SettingsStore::ReadInt(kCounts[i]) == 1;
}

const std::string& ProgressRules::WeaponKey(int index) { return kWeapons[WeaponIndex(index)]; }
const std::string& ProgressRules::CountKey(int index) { return kCounts[WeaponIndex(index)]; }
int ProgressRules::WeaponSlot(int index) { return kSlots[WeaponIndex(index)]; }

}  // namespace rw
