/*
 * Puts the game's integer settings through one door to Store, and repairs values out of range.
 */
#include "progress/SettingsStore.h"

#include "platform/Store.h"

namespace rw {

std::int32_t SettingsStore::ReadInt(const std::string& key, std::int32_t fallback) { return Store::GetInt(key, fallback); }

void SettingsStore::WriteInt(const std::string& key, std::int32_t value) { Store::SetInt(key, value); }

std::int32_t SettingsStore::ClampStoredInt(const std::string& key, std::int32_t low, std::int32_t high) {
  // An absent key reads as 0. With bounds 1 and 10, absent becomes a stored 1 and 14 becomes 10.
  if (ReadInt(key) < low) WriteInt(key, low);
  if (ReadInt(key) > high) WriteInt(key, high);
  return ReadInt(key);
}

}  // namespace rw
