#pragma once
// The settings store: one SQLite file holding settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL).
// Every write is committed before it returns (WAL, synchronous NORMAL), so a killed process loses
// no write that returned. A commit syncs nothing; the syncs (copying the log into the main file,
// and the log's header when it starts over) happen on a worker thread with its own connections,
// or at a scene boundary (Checkpoint), so no write waits on the disk. Used from one thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace rw {

class SettingsDb {
 public:
  // Opens or creates the store at path; ":memory:" keeps nothing. A file that is not a readable
  // store (corrupt, truncated, foreign format, wrong schema) is never overwritten: it is renamed
  // to "<path>.unreadable-YYYYMMDD-HHMMSS" (with "-N" if taken), a diagnostic names both paths
  // and why, and a fresh store starts at path. A read-only file or folder opens read-only
  // (diagnostic once); a missing file in a read-only folder opens as an empty read-only store.
  // Throws StoreError when the file cannot be opened at all or an unreadable file cannot be
  // moved aside; nothing is changed then.
  static std::unique_ptr<SettingsDb> Open(const std::string& path);
  ~SettingsDb();
  SettingsDb(const SettingsDb&) = delete;
  SettingsDb& operator=(const SettingsDb&) = delete;

  // Nothing when the key is absent or its value is not a 32-bit integer (too big, text, real,
  // blob); the latter also writes a diagnostic naming the key. Throws StoreError if SQLite fails.
  std::optional<std::int32_t> Get(const std::string& key);
  // Committed before it returns; throws StoreError on failure or when read-only.
  void Set(const std::string& key, std::int32_t value);
  // Whether Get would give a value: a key holding a non-32-bit value counts as absent.
  bool Has(const std::string& key);
  // Every key holding a 32-bit integer, in key order.
  std::vector<std::pair<std::string, std::int32_t>> Entries();
  // Throw StoreError on failure or when read-only.
  void Delete(const std::string& key);
  void DeleteAll();
  // A scene boundary: asks the worker to copy the log into the main file and returns at once;
  // when the log has grown long, waits while the worker starts it over (a few syncs), since no
  // write runs meanwhile. Failures are diagnostics, never exceptions. Also done on close.
  void Checkpoint();
  // Waits until the worker has copied every committed write into the main file (tests).
  void WaitForCheckpoints();

  bool ReadOnly() const { return readOnly_; }
  const std::string& Path() const { return path_; }
  // Where an unreadable file was moved on open; empty when none was.
  const std::string& MovedAsidePath() const { return movedAside_; }

 private:
  class Worker;

  explicit SettingsDb(std::string path);
  void Prepare();
  void StartWorker();
  void ReportWorkerProblems();
  static int OnCommit(void* self, sqlite3* db, const char* name, int logFrames);
  void Step(sqlite3_stmt* stmt, const char* what, const std::string& key);
  void RequireWritable(const std::string& what) const;

  std::string path_;
  std::string movedAside_;
  bool readOnly_ = false;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* set_ = nullptr;
  sqlite3_stmt* has_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  std::unique_ptr<Worker> worker_;  // none in memory, read-only, or when it could not start
};

// The store that rw::Store's statics use; not owned. nullptr means none: Store::Get then gives
// nothing and Store's writes throw StoreError.
void SetActiveStore(SettingsDb* db);
SettingsDb* ActiveStore();

// $XDG_DATA_HOME/rotwatch/settings.db, else $HOME/.local/share/rotwatch/settings.db; creates the
// folder. Throws StoreError when there is no home or the folder cannot be made.
std::string DefaultStorePath();

}  // namespace rw
