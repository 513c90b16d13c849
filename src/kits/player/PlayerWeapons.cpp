/*
 * Keeps the player's weapon slots and puts one weapon in hand at a time. OnCreate fills the owned
 * list from the scene and the store, then shows the first weapon; after that Select, Next and
 * Previous change it through Show, which also hands the Gun to GunHandling. The slots and owned
 * lists share one index, and currentWeapon is -1 until a Show succeeds.
 */
#include <algorithm>

#include "kits/KitLinks.h"
#include "platform/Log.h"
#include "platform/Player.h"
#include "platform/Shooting.h"
#include "platform/Store.h"

namespace rw {

namespace {
// The shop's weapons: their store flags, kit slots and the line logged when one is held.
struct ShopWeapon {
  const char* key;
  const char* countKey;
  int slot;
  const char* line;
};
// A new row also needs its slot added to the list of allowed first weapons in OnCreate.
constexpr ShopWeapon kShopWeapons[] = {
    {"M4", "Count0", 6, "Pickup_M4 set as first weapon"},
    {"Snipper", "Count1", 7, "Sinper set as first weapon"},
    {"AK47", "Count2", 5, "Pickup_Ak47 set as first weapon"},
    {"ShotGun", "Count3", 3, "Pickup_Shotgun set as first weapon"},
};
}  // namespace

bool PlayerWeapons::Owns(int slot) const {
  return slot >= 0 && slot < owned.Count() && owned[slot] && slot < slots.Count() && slots[slot];
}

void PlayerWeapons::OnCreate() {
  const int n = std::max<int>(kSlotCount, slots.Count());
  slots.resize(n);
  owned.resize(n, false);
  // The scene's first weapon is always in hand; bought ones are marked from the store.
  if (firstWeapon >= 0 && firstWeapon < n) owned[firstWeapon] = true;
  for (const ShopWeapon& w : kShopWeapons) {
    if (Store::GetInt(w.key, 0) == 1 && Store::GetInt(w.countKey, 0) == 1) {
      // The slot is not range-checked here, so both lists must reach past the table's highest
      // slot, 7.
      owned[w.slot] = true;
      Log::Write(w.line);
    }
  }
  // The shop writes the index of every page it shows, bought or not: only a weapon the player
  // holds may become the first one.
  const int index = static_cast<int>(kit::ReadStaticNumber("GlobalScripts", "weaponIndex", 0));
  // With weaponIndex 6 and slot 6 not owned, firstWeapon keeps the scene's value.
  if ((index == 6 || index == 7 || index == 5 || index == 3) && index < n && owned[index]) firstWeapon = index;
  for (int i = 0; i < n; ++i)
    if (slots[i]) slots[i]->SetActive(false);
  // Cleared so that Show has no earlier weapon to put away; it stays -1 if the first slot is
  // empty.
  currentWeapon = -1;
  Show(firstWeapon);
}

void PlayerWeapons::OnStart() {
  if (auto* handling = GetComponent<GunHandling>()) {
    Gun* g = currentWeapon >= 0 && slots[currentWeapon] ? slots[currentWeapon]->GetComponent<Gun>() : nullptr;
    handling->SetGun(g);
    // SetGun returns early when OnCreate already handed over this gun, so the labels are refreshed
    // separately.
    handling->RefreshAmmo();
  }
}

// Ownership is not checked here; Select does that before calling.
void PlayerWeapons::Show(int slot) {
  if (slot < 0 || slot >= slots.Count() || !slots[slot]) return;
  if (currentWeapon >= 0 && currentWeapon < slots.Count() && slots[currentWeapon] && currentWeapon != slot)
    slots[currentWeapon]->SetActive(false);
  slots[slot]->SetActive(true);
  currentWeapon = slot;
  if (auto* handling = GetComponent<GunHandling>()) handling->SetGun(slots[slot]->GetComponent<Gun>());
}

bool PlayerWeapons::Select(int slot) {
  if (!Owns(slot)) return false;
  if (slot != currentWeapon) Show(slot);
  return true;
}

void PlayerWeapons::Next() {
  const int n = slots.Count();
  for (int step = 1; step <= n; ++step) {
    // Wraps past the end: with 8 slots and slot 7 in hand, step 1 tries slot 0. The last step
    // comes back to the starting slot.
    int s = ((currentWeapon < 0 ? 0 : currentWeapon) + step) % n;
    if (Owns(s)) {
      Select(s);
      return;
    }
  }
}

void PlayerWeapons::Previous() {
  const int n = slots.Count();
  for (int step = 1; step <= n; ++step) {
    // The remainder of a negative number is negative in C++, so n is added: from slot 0 of 8, step
    // 1 gives -1, then 7.
    int s = (((currentWeapon < 0 ? 0 : currentWeapon) - step) % n + n) % n;
    if (Owns(s)) {
      Select(s);
      return;
    }
  }
}

void PlayerWeapons::GiveAll() {
  for (int i = 0; i < slots.Count(); ++i) {
    if (!slots[i]) continue;
    owned[i] = true;
    if (auto* g = slots[i]->GetComponent<Gun>()) {
      g->magazine = g->magazineSize;
      // Reserve is only raised: 120 rounds with a maxReserve of 90 stay 120.
      g->reserve = std::max(g->reserve, g->maxReserve);
    }
  }
  if (auto* handling = GetComponent<GunHandling>()) handling->RefreshAmmo();
}

}  // namespace rw
