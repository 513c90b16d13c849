/*
 * Forwards integer settings to whichever SettingsDb is active, looking it up again on each call.
 * With no active store, reads report the key as absent while writes throw StoreError, so a lost
 * write cannot pass unnoticed.
 */
#include "platform/Store.h"

#include <filesystem>

#include "engine/store/SettingsDb.h"
#include "platform/Errors.h"

namespace rw {
namespace {

SettingsDb& Writable(const std::string& key) {
  SettingsDb* db = ActiveStore();
  if (db == nullptr) throw StoreError("no settings store is open; cannot change " + ("\"" + key + "\""));
  return *db;
}

}  // namespace

std::optional<std::int32_t> Store::Get(const std::string& key) {
  SettingsDb* db = ActiveStore();
  return db != nullptr ? db->Get(key) : std::nullopt;
}

// The fallback also replaces a stored value that does not fit 32 bits, because SettingsDb::Get
// gives nothing for it. A StoreError still passes through.
std::int32_t Store::GetInt(const std::string& key, std::int32_t fallback) { return Get(key).value_or(fallback); }

void Store::SetInt(const std::string& key, std::int32_t value) { Writable(key).Set(key, value); }

bool Store::HasKey(const std::string& key) {
  SettingsDb* db = ActiveStore();
  return db != nullptr && db->Has(key);
}

void Store::DeleteKey(const std::string& key) { Writable(key).Delete(key); }

void Store::DeleteAll() {
  SettingsDb* db = ActiveStore();
  if (db == nullptr) throw StoreError("no settings store is open; cannot delete all settings");
  db->DeleteAll();
}

std::string Store::MovedAsideName() {
  SettingsDb* db = ActiveStore();
  if (db == nullptr || db->MovedAsidePath().empty()) return {};
  return std::filesystem::path(db->MovedAsidePath()).filename().string();
}

}  // namespace rw
