#include "engine/store/SettingsDb.h"

#include <pwd.h>
#include <sqlite3.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <limits>
#include <mutex>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include "platform/Errors.h"
#include "platform/Log.h"

namespace rw {
namespace {

constexpr const char* kCreateSchema =
    "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL)";
constexpr int kBusyTimeoutMs = 2000;  // only another running copy of the game holds the lock

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string Named(const std::string& path) { return "settings store " + Quoted(path); }

bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

std::string FolderOf(const std::string& path) {
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  return parent.empty() ? "." : parent.string();
}

std::string ErrorOf(sqlite3* db, int rc) {
  return db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

class Connection {
 public:
  Connection() = default;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() { Close(); }

  // SQLITE_OK or the error; Why() explains it.
  int Open(const std::string& name, int flags) {
    Close();
    int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_extended_result_codes(db_, 1);
      sqlite3_busy_timeout(db_, kBusyTimeoutMs);
      // Until the file is known to be a store, closing must not write anything into it.
      sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    why_ = rc == SQLITE_OK ? "" : ErrorOf(db_, rc);
    return rc;
  }
  void Close() {
    if (db_ != nullptr) sqlite3_close_v2(db_);
    db_ = nullptr;
  }
  sqlite3* Get() const { return db_; }
  sqlite3* Release() {
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    sqlite3* db = db_;
    db_ = nullptr;
    return db;
  }
  const std::string& Why() const { return why_; }

 private:
  sqlite3* db_ = nullptr;
  std::string why_;
};

// Runs sql, handing each row to onRow; SQLITE_OK when it ran to the end.
int Query(sqlite3* db, const char* sql, const std::function<void(sqlite3_stmt*)>& onRow = {}) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  while (rc == SQLITE_OK) {
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
      if (onRow) onRow(stmt);
      rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
      rc = SQLITE_OK;
      break;
    }
  }
  sqlite3_finalize(stmt);
  return rc;
}

std::string Text(sqlite3_stmt* stmt, int column) {
  const unsigned char* text = sqlite3_column_text(stmt, column);
  return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

bool SameWord(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

enum class Verdict {
  Store,       // our schema, ready to use
  Empty,       // no schema at all (new or zero-length file): safe to initialise in place
  Unreadable,  // not a store: must be moved aside
  Failed,      // could not look (permissions, locks, I/O): leave it alone
};

struct Examination {
  Verdict verdict;
  std::string why;
  int code = SQLITE_OK;
};

Examination FromError(sqlite3* db, int rc) {
  const int primary = rc & 0xff;
  const bool content = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
  return {content ? Verdict::Unreadable : Verdict::Failed, ErrorOf(db, rc), rc};
}

// SQLite reads a one-byte file as an empty database (it works around a file system that needed
// such a byte), so it would take that byte for a new store and write over it. Only a file that
// is empty or starts with SQLite's header is left to SQLite to judge.
bool LacksSqliteHeader(const std::string& path) {
  static constexpr char kMagic[] = "SQLite format 3";  // with its terminating zero: 16 bytes
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;  // unreadable: SQLite says why
  char head[sizeof kMagic];
  const std::size_t n = std::fread(head, 1, sizeof head, f);
  std::fclose(f);
  return n > 0 && (n < sizeof head || std::memcmp(head, kMagic, sizeof head) != 0);
}

// Decides whether the open file really is a settings store, reading only.
Examination Examine(sqlite3* db) {
  // The full check, not quick_check: a damaged key leaves the b-tree well formed and shows only as
  // a row missing from the key index. A settings store is small enough for this to be cheap.
  std::vector<std::string> problems;
  int rc = Query(db, "PRAGMA integrity_check(20)", [&](sqlite3_stmt* s) {
    std::istringstream lines(Text(s, 0));
    for (std::string line; std::getline(lines, line);) {
      if (!line.empty() && line.rfind("***", 0) != 0) problems.push_back(line);
    }
  });
  if (rc != SQLITE_OK) return FromError(db, rc);
  if (problems.size() != 1 || problems[0] != "ok") {
    std::string why = "integrity check failed: ";
    for (std::size_t i = 0; i < problems.size() && i < 2; ++i) why += (i > 0 ? "; " : "") + problems[i];
    if (problems.size() > 2) why += " and more";
    return {Verdict::Unreadable, why};
  }

  bool hasTable = false;
  std::string foreign;
  rc = Query(db, "SELECT type, name FROM sqlite_master", [&](sqlite3_stmt* s) {
    const std::string type = Text(s, 0), name = Text(s, 1);
    if (type == "table" && name == "settings") {
      hasTable = true;
    } else if (name.rfind("sqlite_", 0) != 0 && foreign.empty()) {
      foreign = type + " " + Quoted(name);
    }
  });
  if (rc != SQLITE_OK) return FromError(db, rc);
  if (!foreign.empty()) return {Verdict::Unreadable, "it is another program's database: it holds " + foreign};
  if (!hasTable) return {Verdict::Empty, ""};

  struct Column {
    std::string name, type;
    bool notNull, primaryKey;
  };
  std::vector<Column> columns;
  rc = Query(db, "PRAGMA table_info(settings)", [&](sqlite3_stmt* s) {
    columns.push_back({Text(s, 1), Text(s, 2), sqlite3_column_int(s, 3) != 0, sqlite3_column_int(s, 5) != 0});
  });
  if (rc != SQLITE_OK) return FromError(db, rc);
  const bool right = columns.size() == 2 &&  //
                     columns[0].name == "key" && SameWord(columns[0].type, "TEXT") && columns[0].primaryKey &&
                     columns[1].name == "value" && SameWord(columns[1].type, "INTEGER") &&
                     columns[1].notNull && !columns[1].primaryKey;
  if (!right) {
    std::string found;
    for (const Column& c : columns) found += (found.empty() ? "" : ", ") + c.name + " " + c.type;
    return {Verdict::Unreadable, "its settings table has the wrong columns (" + found + ")"};
  }
  return {Verdict::Store, ""};
}

// WAL, commits synced to the log only, and no automatic checkpoint on the committing thread.
void Configure(sqlite3* db, const std::string& path) {
  std::string mode;
  int rc = Query(db, "PRAGMA journal_mode=WAL", [&](sqlite3_stmt* s) { mode = Text(s, 0); });
  if (rc == SQLITE_OK && mode != "wal") {
    Log::Diagnostic(Named(path) + " cannot use a write-ahead log here (journal mode " + mode +
                    "); writes stay durable but slower");
  }
  if (rc == SQLITE_OK) rc = Query(db, "PRAGMA synchronous=NORMAL");
  if (rc == SQLITE_OK) rc = Query(db, "PRAGMA wal_autocheckpoint=0");
  if (rc == SQLITE_OK) rc = Query(db, kCreateSchema);
  if (rc != SQLITE_OK) throw StoreError("cannot set up " + Named(path) + ": " + ErrorOf(db, rc));
}

std::string UriOf(const std::string& path) {
  std::string uri = "file:";
  for (unsigned char c : path) {
    if (std::isalnum(c) || std::strchr("/._-~", c) != nullptr) {
      uri += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      uri += hex;
    }
  }
  return uri;
}

std::string Timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// Companion files move with the main file: a stale log or journal left beside the fresh store
// would be replayed into it.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

std::vector<bool> CompanionsPresent(const std::string& path) {
  std::vector<bool> present;
  for (const char* suffix : kCompanions) present.push_back(Exists(path + suffix));
  return present;
}

// The probe may have made an empty log and index beside a file it then rejected; they hold
// nothing of the file's and would only clutter what is moved aside.
void RemoveCompanionsCreatedSince(const std::string& path, const std::vector<bool>& before) {
  for (std::size_t i = 0; i < std::size(kCompanions); ++i) {
    if (!before[i]) ::unlink((path + kCompanions[i]).c_str());
  }
}

bool NameTaken(const std::string& name) {
  if (Exists(name)) return true;
  for (const char* suffix : kCompanions) {
    if (Exists(name + suffix)) return true;
  }
  return false;
}

std::string MoveAside(const std::string& path) {
  const std::string base = path + ".unreadable-" + Timestamp();
  std::string aside = base;
  for (int n = 1; NameTaken(aside); ++n) aside = base + "-" + std::to_string(n);

  std::vector<const char*> moved;
  auto undo = [&] {
    for (const char* suffix : moved) std::rename((aside + suffix).c_str(), (path + suffix).c_str());
  };
  for (const char* suffix : kCompanions) {
    if (!Exists(path + suffix)) continue;
    if (std::rename((path + suffix).c_str(), (aside + suffix).c_str()) != 0) {
      const std::string why = std::strerror(errno);
      undo();
      throw StoreError(Named(path) + " is unreadable but " + Quoted(path + suffix) + " could not be moved to " +
                       Quoted(aside + suffix) + ": " + why + "; nothing was changed");
    }
    moved.push_back(suffix);
  }
  if (std::rename(path.c_str(), aside.c_str()) != 0) {
    const std::string why = std::strerror(errno);
    undo();
    throw StoreError(Named(path) + " is unreadable but could not be moved to " + Quoted(aside) + ": " + why +
                     "; nothing was changed");
  }
  return aside;
}

sqlite3* OpenMemory() {
  Connection conn;
  int rc = conn.Open(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  if (rc == SQLITE_OK) rc = Query(conn.Get(), kCreateSchema);
  if (rc != SQLITE_OK) throw StoreError("cannot create an in-memory settings store: " + ErrorOf(conn.Get(), rc));
  return conn.Release();
}

// Resets a statement after use so it holds no read transaction open between calls.
struct ResetAfter {
  sqlite3_stmt* stmt;
  ~ResetAfter() {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
};

void BindKey(sqlite3_stmt* stmt, const std::string& key) {
  sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

std::string Describe(sqlite3_stmt* stmt) {
  switch (sqlite3_column_type(stmt, 0)) {
    case SQLITE_INTEGER:
      return "integer " + std::to_string(sqlite3_column_int64(stmt, 0)) + " is out of range";
    case SQLITE_FLOAT:
      return "real " + std::to_string(sqlite3_column_double(stmt, 0));
    case SQLITE_TEXT: {
      std::string text = Text(stmt, 0);
      if (text.size() > 40) text = text.substr(0, 40) + "...";
      return "text " + Quoted(text);
    }
    case SQLITE_BLOB:
      return "blob of " + std::to_string(sqlite3_column_bytes(stmt, 0)) + " bytes";
    default:
      return "null";
  }
}

SettingsDb* activeStore = nullptr;

// Runs one statement that returns no rows; the error text, or empty when it ran.
std::string Exec(sqlite3* db, const char* sql) {
  const int rc = Query(db, sql);
  return rc == SQLITE_OK ? "" : ErrorOf(db, rc);
}

struct CheckpointResult {
  int rc = SQLITE_OK;
  int logFrames = 0;     // frames in the log
  int copiedFrames = 0;  // of which are in the main file now
  bool Busy() const { return (rc & 0xff) == SQLITE_BUSY; }  // another process is copying it
  bool Failed() const { return rc != SQLITE_OK && !Busy(); }
  bool Whole() const { return rc == SQLITE_OK && logFrames >= 0 && copiedFrames == logFrames; }
  bool NoLog() const { return rc == SQLITE_OK && logFrames < 0; }  // another journal mode
};

CheckpointResult CopyLog(sqlite3* db) {
  CheckpointResult r;
  r.rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &r.logFrames, &r.copiedFrames);
  return r;
}

// Rewrites one header field as it stands: the commit of that one page is what starts a wholly
// copied log over, writing and syncing the log's new header.
std::string StartLogOver(sqlite3* db) {
  std::int64_t version = 0;
  int rc = Query(db, "PRAGMA user_version", [&](sqlite3_stmt* s) { version = sqlite3_column_int64(s, 0); });
  if (rc != SQLITE_OK) return ErrorOf(db, rc);
  return Exec(db, ("PRAGMA user_version = " + std::to_string(version)).c_str());
}

constexpr int kCopyEveryFrames = 32;  // a write is one or two frames
constexpr std::chrono::milliseconds kLookEvery(250);
// At a scene boundary a log this long is started over (SQLite's own checkpoint threshold).
constexpr int kRestartFrames = 1000;
// Within one long scene the log is let start over past this many frames (some 64 MB), at the
// cost of one sync in the writer's next commit.
constexpr int kLongLogFrames = 16000;

}  // namespace

// Under synchronous NORMAL a commit only appends to the log. What syncs is copying the log into
// the main file (the log, then the main file) and the first commit after the log starts over
// (its new header). The worker does the copying on its own thread and connections. A commit
// starts the log over whenever the log has been copied whole and nobody reads it, so before
// each copy the worker opens a read transaction on the newest frames (a pin, alternating
// between two connections so one is always held): the writer then only appends. The log starts
// over at a scene boundary while the writer waits, or past kLongLogFrames.
class SettingsDb::Worker {
 public:
  // The connections are opened here and used only on the worker's thread from then on.
  static std::unique_ptr<Worker> Start(const std::string& path, std::string& why) {
    std::unique_ptr<Worker> w(new Worker(path));
    for (sqlite3** db : {&w->copier_, &w->pins_[0], &w->pins_[1]}) {
      const int rc = sqlite3_open_v2(path.c_str(), db, SQLITE_OPEN_READWRITE, nullptr);
      if (rc != SQLITE_OK) {
        why = ErrorOf(*db, rc);
        return nullptr;
      }
      sqlite3_extended_result_codes(*db, 1);
      sqlite3_busy_timeout(*db, kBusyTimeoutMs);
      // The writer's connection is the last to close and copies the log then.
      sqlite3_db_config(*db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
      // A connection learns that the file uses a log only on its first read; until then a
      // checkpoint through it does nothing.
      why = Exec(*db, "PRAGMA synchronous=NORMAL");
      if (why.empty()) why = Exec(*db, "PRAGMA wal_autocheckpoint=0");
      if (why.empty()) why = Exec(*db, "SELECT 1 FROM sqlite_master LIMIT 1");
      if (!why.empty()) return nullptr;
    }
    w->thread_ = std::thread([raw = w.get()] { raw->Run(); });
    return w;
  }

  ~Worker() {
    if (thread_.joinable()) {
      {
        std::lock_guard lock(m_);
        stop_ = true;
      }
      wake_.notify_one();
      thread_.join();
    }
    for (sqlite3* db : {pins_[0], pins_[1], copier_}) sqlite3_close_v2(db);
  }

  // From the writer's commit hook. No lock and no wake-up: the worker looks every kLookEvery,
  // so a commit never waits for the worker's lock, nor hands it the processor.
  void Committed(int logFrames) { logFrames_.store(logFrames, std::memory_order_relaxed); }

  // Asks for every committed frame to be copied. At a boundary a long log is also started over,
  // and the writer waits for that; otherwise it waits only when asked to.
  void Ask(bool boundary, bool wait) {
    std::unique_lock lock(m_);
    const std::uint64_t ticket = ++asked_;
    const bool restart = boundary && logFrames_.load(std::memory_order_relaxed) >= kRestartFrames;
    restartAsked_ = restartAsked_ || restart;
    wake_.notify_one();
    if (wait || restart) done_.wait(lock, [&] { return doneTicket_ >= ticket; });
  }

  std::vector<std::string> TakeProblems() {
    std::lock_guard lock(m_);
    return std::exchange(problems_, {});
  }

 private:
  explicit Worker(std::string path) : path_(std::move(path)) {}

  void Run() {
    std::unique_lock lock(m_);
    for (;;) {
      wake_.wait_for(lock, kLookEvery, [&] { return stop_ || asked_ != doneTicket_ || CopyDue(); });
      if (stop_) break;
      const int frames = logFrames_.load(std::memory_order_relaxed);
      const std::uint64_t ticket = asked_;
      const bool restart = std::exchange(restartAsked_, false);
      lock.unlock();
      const bool startedOver = restart && StartOver();
      // The writer waits for a restart, so it has committed nothing since.
      if (startedOver) logFrames_.store(1, std::memory_order_relaxed);
      if (!startedOver) Copy(frames);
      lock.lock();
      doneTicket_ = ticket;
      done_.notify_all();
    }
    lock.unlock();
    ReleasePins();
  }

  // Enough new frames to copy, or the writer started the log over.
  bool CopyDue() const {
    const int frames = logFrames_.load(std::memory_order_relaxed);
    return frames < copied_ || frames >= copied_ + kCopyEveryFrames;
  }

  void Copy(int frames) {
    if (frames < copied_) {  // the writer started the log over
      copied_ = 0;
      draining_ = false;
    }
    if (frames <= copied_) return;
    if (!draining_) Pin();
    const CheckpointResult r = CopyLog(copier_);
    if (r.Failed()) return Problem("checkpoint failed: " + ErrorOf(copier_, r.rc));
    if (r.Busy()) return;
    copied_ = r.copiedFrames;
    if (r.logFrames >= kLongLogFrames && !draining_) {
      // Let the writer's next commit start the log over once it is all copied.
      draining_ = true;
      ReleasePins();
      const CheckpointResult again = CopyLog(copier_);
      if (again.Whole()) copied_ = again.copiedFrames;
    }
  }

  // Reads from the newest frames on the other pin connection, then lets the older pin go.
  void Pin() {
    const int next = pinned_ == 0 ? 1 : 0;
    sqlite3* db = pins_[next];
    std::string why = Exec(db, "BEGIN");
    if (why.empty()) why = Exec(db, "SELECT 1 FROM sqlite_master LIMIT 1");
    if (!why.empty()) {
      Exec(db, "ROLLBACK");
      return Problem("cannot hold the log open: " + why);
    }
    if (pinned_ >= 0) Exec(pins_[pinned_], "COMMIT");
    pinned_ = next;
  }

  void ReleasePins() {
    if (pinned_ >= 0) Exec(pins_[pinned_], "COMMIT");
    pinned_ = -1;
  }

  // The writer is waiting: copy the rest and start the log over here, so that no commit of its
  // has to sync the new header.
  bool StartOver() {
    ReleasePins();
    const CheckpointResult r = CopyLog(copier_);
    if (r.Failed()) {
      Problem("checkpoint failed: " + ErrorOf(copier_, r.rc));
      return false;
    }
    if (!r.Whole()) return false;  // another process reads it: start over another time
    const std::string why = StartLogOver(copier_);
    if (!why.empty()) {
      Problem("cannot start the log over: " + why);
      return false;
    }
    copied_ = 0;
    draining_ = false;
    return true;
  }

  void Problem(const std::string& why) {
    std::lock_guard lock(m_);
    if (problems_.size() < 8) problems_.push_back(Named(path_) + ": " + why);
  }

  const std::string path_;
  // The worker thread's own.
  sqlite3* copier_ = nullptr;
  sqlite3* pins_[2] = {nullptr, nullptr};
  int pinned_ = -1;  // which pin holds a read transaction
  int copied_ = 0;   // frames known to be in the main file
  bool draining_ = false;

  std::mutex m_;
  std::condition_variable wake_, done_;
  std::atomic<int> logFrames_{0};  // as the writer's last commit left the log
  // Guarded by m_.
  bool restartAsked_ = false, stop_ = false;
  std::uint64_t asked_ = 0, doneTicket_ = 0;
  std::vector<std::string> problems_;
  std::thread thread_;
};

SettingsDb::SettingsDb(std::string path) : path_(std::move(path)) {}

std::unique_ptr<SettingsDb> SettingsDb::Open(const std::string& path) {
  std::unique_ptr<SettingsDb> store(new SettingsDb(path));
  if (path == ":memory:") {
    store->db_ = OpenMemory();
    store->Prepare();
    return store;
  }

  const std::string folder = FolderOf(path);
  for (;;) {
    struct stat st;
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) throw StoreError(Named(path) + " is not a regular file");
    const bool folderWritable = ::access(folder.c_str(), W_OK) == 0;
    const bool fileWritable = !exists || ::access(path.c_str(), W_OK) == 0;

    if (!exists && !folderWritable) {
      if (::access(folder.c_str(), F_OK) != 0) {
        throw StoreError("cannot create " + Named(path) + ": folder " + Quoted(folder) + ": " + std::strerror(errno));
      }
      store->readOnly_ = true;
      store->db_ = OpenMemory();
      store->Prepare();
      Log::Diagnostic(Named(path) + " does not exist and its folder is read-only; settings will not be saved");
      return store;
    }

    const bool writable = fileWritable && folderWritable;
    const std::vector<bool> companionsBefore = CompanionsPresent(path);
    Connection conn;
    Examination exam;
    if (exists && LacksSqliteHeader(path)) {
      exam = {Verdict::Unreadable, "file is not a database"};
    } else if (writable) {
      const int rc = conn.Open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
      exam = rc == SQLITE_OK ? Examine(conn.Get()) : Examination{Verdict::Failed, conn.Why(), rc};
    } else {
      int rc = conn.Open(path, SQLITE_OPEN_READONLY);
      exam = rc == SQLITE_OK ? Examine(conn.Get()) : Examination{Verdict::Failed, conn.Why(), rc};
      const int primary = exam.code & 0xff;
      if (exam.verdict == Verdict::Failed && (primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY)) {
        // A WAL file in a read-only folder cannot get its log and shared-memory index made;
        // immutable mode reads the main file as it is (a clean close left everything there).
        rc = conn.Open(UriOf(path) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
        exam = rc == SQLITE_OK ? Examine(conn.Get()) : Examination{Verdict::Failed, conn.Why(), rc};
      }
    }

    switch (exam.verdict) {
      case Verdict::Failed:
        throw StoreError("cannot open " + Named(path) + ": " + exam.why);
      case Verdict::Unreadable: {
        conn.Close();
        RemoveCompanionsCreatedSince(path, companionsBefore);
        if (!store->movedAside_.empty()) {
          throw StoreError("the fresh " + Named(path) + " is unreadable too: " + exam.why);
        }
        if (!folderWritable) {
          throw StoreError(Named(path) + " is unreadable (" + exam.why +
                           ") and its folder is read-only, so it cannot be moved aside; it was left as it is");
        }
        store->movedAside_ = MoveAside(path);
        Log::Diagnostic(Named(path) + " is unreadable (" + exam.why + "); moved it to " +
                        Quoted(store->movedAside_) + " and started a fresh store");
        continue;
      }
      case Verdict::Empty:
      case Verdict::Store:
        break;
    }

    if (writable) {
      Configure(conn.Get(), path);
      store->db_ = conn.Release();
      store->StartWorker();
    } else {
      store->readOnly_ = true;
      // An empty read-only file has no table to read; an empty store in memory answers the same.
      store->db_ = exam.verdict == Verdict::Empty ? OpenMemory() : conn.Release();
      Log::Diagnostic(Named(path) + " is read-only (" + (fileWritable ? "its folder" : "the file") +
                      " is not writable); settings are read but not saved");
    }
    store->Prepare();
    return store;
  }
}

SettingsDb::~SettingsDb() {
  if (worker_ != nullptr) sqlite3_wal_hook(db_, nullptr, nullptr);
  worker_.reset();
  ReportWorkerProblems();
  for (sqlite3_stmt* stmt : {get_, set_, has_, delete_, deleteAll_}) sqlite3_finalize(stmt);
  // The last connection to close copies the log into the main file and removes it.
  if (db_ != nullptr) sqlite3_close_v2(db_);
}

void SettingsDb::StartWorker() {
  // Copy what a killed run left, then start an empty or wholly copied log over now, so that the
  // first write of the run does not sync the log's header.
  const CheckpointResult r = CopyLog(db_);
  if (r.NoLog()) return;  // every commit syncs anyway
  const std::string why = r.Whole() ? StartLogOver(db_) : "";
  if (r.Failed() || !why.empty()) {
    Log::Diagnostic(Named(path_) + ": cannot prepare the log: " + (why.empty() ? ErrorOf(db_, r.rc) : why));
  }
  std::string failed;
  worker_ = Worker::Start(path_, failed);
  if (worker_ == nullptr) {
    Log::Diagnostic(Named(path_) + ": cannot open a second connection for checkpoints (" + failed +
                    "); checkpoints run between scenes instead");
    return;
  }
  sqlite3_wal_hook(db_, &SettingsDb::OnCommit, this);
}

int SettingsDb::OnCommit(void* self, sqlite3*, const char*, int logFrames) {
  static_cast<SettingsDb*>(self)->worker_->Committed(logFrames);
  return SQLITE_OK;
}

void SettingsDb::ReportWorkerProblems() {
  if (worker_ == nullptr) return;
  for (const std::string& problem : worker_->TakeProblems()) Log::Diagnostic(problem);
}

void SettingsDb::Prepare() {
  const std::pair<sqlite3_stmt**, const char*> statements[] = {
      {&get_, "SELECT value FROM settings WHERE key = ?1"},
      {&set_, "INSERT INTO settings(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
      {&has_,
       "SELECT 1 FROM settings WHERE key = ?1 AND typeof(value) = 'integer' "
       "AND value BETWEEN -2147483648 AND 2147483647"},
      {&delete_, "DELETE FROM settings WHERE key = ?1"},
      {&deleteAll_, "DELETE FROM settings"},
  };
  for (const auto& [stmt, sql] : statements) {
    const int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
    if (rc != SQLITE_OK) throw StoreError("cannot prepare " + Named(path_) + ": " + ErrorOf(db_, rc));
  }
}

std::optional<std::int32_t> SettingsDb::Get(const std::string& key) {
  ResetAfter reset{get_};
  BindKey(get_, key);
  const int rc = sqlite3_step(get_);
  if (rc == SQLITE_DONE) return std::nullopt;
  if (rc != SQLITE_ROW) throw StoreError(Named(path_) + ": cannot read " + Quoted(key) + ": " + ErrorOf(db_, rc));
  if (sqlite3_column_type(get_, 0) == SQLITE_INTEGER) {
    const std::int64_t value = sqlite3_column_int64(get_, 0);
    if (value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max()) {
      return static_cast<std::int32_t>(value);
    }
  }
  Log::Diagnostic(Named(path_) + ": value of " + Quoted(key) + " is not a 32-bit integer (" + Describe(get_) +
                  "); reading it as absent");
  return std::nullopt;
}

bool SettingsDb::Has(const std::string& key) {
  ResetAfter reset{has_};
  BindKey(has_, key);
  const int rc = sqlite3_step(has_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  throw StoreError(Named(path_) + ": cannot read " + Quoted(key) + ": " + ErrorOf(db_, rc));
}

std::vector<std::pair<std::string, std::int32_t>> SettingsDb::Entries() {
  std::vector<std::pair<std::string, std::int32_t>> out;
  const int rc = Query(db_,
                       "SELECT key, value FROM settings WHERE typeof(value) = 'integer' "
                       "AND value BETWEEN -2147483648 AND 2147483647 ORDER BY key",
                       [&](sqlite3_stmt* s) { out.emplace_back(Text(s, 0), sqlite3_column_int(s, 1)); });
  if (rc != SQLITE_OK && rc != SQLITE_DONE) throw StoreError(Named(path_) + ": cannot list the settings: " + ErrorOf(db_, rc));
  return out;
}

void SettingsDb::RequireWritable(const std::string& what) const {
  if (readOnly_) throw StoreError(Named(path_) + " is read-only; cannot " + what);
}

void SettingsDb::Step(sqlite3_stmt* stmt, const char* what, const std::string& key) {
  ResetAfter reset{stmt};
  const int rc = sqlite3_step(stmt);
  if (rc != SQLITE_DONE) {
    throw StoreError(Named(path_) + ": cannot " + what + (key.empty() ? "" : " " + Quoted(key)) + ": " +
                     ErrorOf(db_, rc));
  }
}

void SettingsDb::Set(const std::string& key, std::int32_t value) {
  RequireWritable("save " + Quoted(key));
  BindKey(set_, key);
  sqlite3_bind_int64(set_, 2, value);
  Step(set_, "save", key);
}

void SettingsDb::Delete(const std::string& key) {
  RequireWritable("delete " + Quoted(key));
  BindKey(delete_, key);
  Step(delete_, "delete", key);
}

void SettingsDb::DeleteAll() {
  RequireWritable("delete all settings");
  Step(deleteAll_, "delete all settings", "");
}

void SettingsDb::Checkpoint() {
  if (readOnly_ || path_ == ":memory:") return;
  if (worker_ != nullptr) {
    worker_->Ask(true, false);
    ReportWorkerProblems();
    return;
  }
  const CheckpointResult r = CopyLog(db_);
  if (r.Failed()) Log::Diagnostic(Named(path_) + ": checkpoint failed: " + ErrorOf(db_, r.rc));
}

void SettingsDb::WaitForCheckpoints() {
  if (worker_ == nullptr) return Checkpoint();
  worker_->Ask(false, true);
  ReportWorkerProblems();
}

void SetActiveStore(SettingsDb* db) { activeStore = db; }

SettingsDb* ActiveStore() { return activeStore; }

std::string DefaultStorePath() {
  std::filesystem::path base;
  // XDG base directories ignore relative values.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') {
      const passwd* user = ::getpwuid(::getuid());
      home = user != nullptr ? user->pw_dir : nullptr;
    }
    if (home == nullptr || home[0] == '\0') {
      throw StoreError("cannot place the settings store: neither XDG_DATA_HOME nor HOME is set");
    }
    base = std::filesystem::path(home) / ".local" / "share";
  }
  const std::filesystem::path folder = base / "rotwatch";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) throw StoreError("cannot create the settings folder " + Quoted(folder.string()) + ": " + error.message());
  return (folder / "settings.db").string();
}

}  // namespace rw
