#pragma once
// A throwaway settings store made active for the life of a test.
#include <memory>

#include "engine/store/SettingsDb.h"

namespace rw::test {

struct MemoryStore {
  std::unique_ptr<SettingsDb> db = SettingsDb::Open(":memory:");
  MemoryStore() { SetActiveStore(db.get()); }
  ~MemoryStore() { SetActiveStore(nullptr); }
};

}  // namespace rw::test
