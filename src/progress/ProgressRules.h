#pragma once
// The rules over the progress keys that several screens and dialogs share.
#include <cstdint>
#include <string>

namespace rw {

class ProgressRules {
 public:
  // After a won mission with level number n: for each selected mode whose open-level count
  // reads n + 1, writes n + 2. Level numbers outside 0 .. 9 open nothing.
  static void UnlockAfterWin(std::int32_t n);
  // "onfail" cycles 0, 1, 2, 3, 4, 0, ...; returns the value written.
  static std::int32_t CountFailure();
  // Writes the mode's flag ("Mode1" .. "Mode4") first, then clears the other three.
  static void SelectMode(int mode);
  // Both the weapon flag and its paired count flag read 1. Index 0 .. 3: M4, Snipper, AK47, ShotGun.
  static bool OwnsWeapon(int index);
  static const std::string& WeaponKey(int index);
  static const std::string& CountKey(int index);
  // The first-person kit's weapon slot for each weapon (M4 6, Snipper 7, AK47 5, ShotGun 3).
  static int WeaponSlot(int index);
  static std::string ModeKey(int mode) { return "Mode" + std::to_string(mode); }
  static std::string OpenCountKey(int mode) { return "Tank" + std::to_string(mode); }
};

}  // namespace rw
