#pragma once
// The game's access to the settings store: plain reads and writes, and the shared clamp.
#include <cstdint>
#include <string>

namespace rw {

class SettingsStore {
 public:
  // The stored value, or fallback when the key is absent.
  static std::int32_t ReadInt(const std::string& key, std::int32_t fallback = 0);
  // Stores at once; a refused write throws and so ends the calling operation.
  static void WriteInt(const std::string& key, std::int32_t value);
  // Raises the stored value to low, then lowers it to high, writing each repair back.
  static std::int32_t ClampStoredInt(const std::string& key, std::int32_t low, std::int32_t high);
};

}  // namespace rw
