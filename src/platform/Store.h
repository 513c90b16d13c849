#pragma once
// The platform's persistent integer store. Every write is durable when it returns.
#include <cstdint>
#include <optional>
#include <string>

namespace rw {

class Store {
 public:
  // The stored value, or nothing when the key is absent or the value is not a 32-bit integer
  // (the latter also writes a diagnostic).
  static std::optional<std::int32_t> Get(const std::string& key);
  static std::int32_t GetInt(const std::string& key, std::int32_t fallback = 0);
  // Stores and commits; throws StoreError when the platform refuses the write.
  static void SetInt(const std::string& key, std::int32_t value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  // The file name, without its folder, that an unreadable store was moved aside to when it was
  // opened; empty when it opened as it was (or none is open).
  static std::string MovedAsideName();
};

}  // namespace rw
