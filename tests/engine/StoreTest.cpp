/*
 * Exercises SettingsDb, a SQLite-backed store of 32-bit integers under string keys, together with
 * the Store facade and DefaultStorePath. The file-based cases work in a fresh temporary folder:
 * they write through SettingsDb, or plant bytes and SQL behind its back, and then judge the
 * outcome by raw file bytes, by separate SQLite connections or by reopening the store. Cases that
 * need a crash or an unprivileged user run in a forked child, which passes its findings to the
 * parent through a pipe. Engine log lines are collected in a CaptureSink, so tests can also demand
 * that nothing was reported.
 */
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <regex>
#include <sstream>

#include "engine/store/SettingsDb.h"
#include "platform/Errors.h"
#include "platform/Log.h"
#include "platform/Store.h"

namespace rw {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// A file that cannot be opened gives an empty string, the same as an empty file, so callers
// compare against known contents.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The same length and seed give the same bytes again, so a test can regenerate what it wrote
// instead of keeping a copy.
std::string RandomBytes(std::size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::string out(n, '\0');
  for (char& c : out) c = static_cast<char>(gen() & 0xff);
  return out;
}

// Runs sql on the file through SQLite directly, as another program would.
void RawExec(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  // The message is copied before sqlite3_free releases it, and the connection is closed before the
  // assertion, which returns from the function when it fails.
  const std::string message = error != nullptr ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << message;
}

// Returns the first column of each row. SQL that does not prepare gives an empty vector, not a
// test failure, so the caller's comparison has to catch it.
std::vector<std::string> RawColumn(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* stmt = nullptr;
  std::vector<std::string> out;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      // Taking the blob with its byte count keeps keys that contain a NUL whole. An integer comes
      // out as its decimal text, which is why one test expects "1" and not a number.
      out.emplace_back(static_cast<const char*>(sqlite3_column_blob(stmt, 0)), sqlite3_column_bytes(stmt, 0));
    }
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return out;
}

// Keeps just the engine's own lines, so log output of other kinds does not disturb the counts that
// tests make.
std::vector<std::string> Diagnostics(const CaptureSink& sink) {
  std::vector<std::string> out;
  for (const LogLine& line : sink.Lines()) {
    if (line.kind == LogKind::Engine) out.push_back(line.text);
  }
  return out;
}

// Tests compare a child's report with this text to skip, not fail, where the change of user is
// impossible.
constexpr const char* kCannotDrop = "could not drop root privileges to test permissions";

// Runs body in a forked child and returns what it reports ("" when all was well). As root the
// child drops to nobody first, since root ignores permission bits.
std::string InChild(const std::function<std::string()>& body, bool unprivileged = false) {
  int fds[2];
  if (::pipe(fds) != 0) return "pipe failed";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    std::string report;
    if (unprivileged && ::geteuid() == 0) {
      const passwd* nobody = ::getpwnam("nobody");
      const uid_t uid = nobody != nullptr ? nobody->pw_uid : 65534;
      const gid_t gid = nobody != nullptr ? nobody->pw_gid : 65534;
      // The group has to change first: once the user id is no longer root, the process may not
      // switch groups.
      if (::setgid(gid) != 0 || ::setuid(uid) != 0) report = kCannotDrop;
    }
    if (report.empty()) {
      try {
        report = body();
      } catch (const std::exception& e) {
        // An exception must not leave the child, or it would unwind into a second copy of the test
        // runner. It becomes report text, and _exit then ends the child without running the
        // parent's exit handlers.
        report = std::string("threw: ") + e.what();
      }
    }
    (void)!::write(fds[1], report.data(), report.size());
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string report;
  char buffer[512];
  // Reading ends when no write end of the pipe is open, which is why the parent closes its own
  // copy first. Draining the pipe before waitpid matters too: a child blocked on a full pipe would
  // never exit.
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) report.append(buffer, n);
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child killed by a signal leaves this mark on whatever it had written. The killed-run test
  // relies on it to confirm that the kill happened.
  if (!WIFEXITED(status)) report += " (child died)";
  return report;
}

// Must pick the same user as InChild, fallback included, because tests hand files to this uid so
// that the child owns them.
uid_t NobodyUid() {
  const passwd* nobody = ::getpwnam("nobody");
  return nobody != nullptr ? nobody->pw_uid : 65534;
}

// Gives each test its own folder and a store path inside it. The store file itself is not created
// here, so a test decides what the first open finds.
class StoreTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the X characters in place, so the pattern must be a writable string and
    // dir_ is taken from it only afterwards.
    std::string pattern = testing::TempDir() + "rotwatch-store-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    ::chmod(dir_.c_str(), 0755);  // the unprivileged child must reach its files
    path_ = dir_ + "/settings.db";
  }
  void TearDown() override {
    std::error_code ignored;
    // Entries below dir_ get their owner bits back first, since remove_all cannot empty a folder
    // that lacks write or search permission.
    for (const auto& entry : fs::recursive_directory_iterator(dir_, ignored)) {
      fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(dir_, ignored);
  }

  std::string dir_, path_;
};

TEST_F(StoreTest, ValuesSurviveCloseAndReopen) {
  {
    auto db = SettingsDb::Open(path_);
    EXPECT_FALSE(db->ReadOnly());
    EXPECT_EQ(db->Path(), path_);
    db->Set("Level", 3);
    db->Set("Level", 4);  // overwrite, not a second row
    db->Set("Max", INT_MAX);
    db->Set("Min", INT_MIN);
    db->Set("Gone", 1);
    db->Delete("Gone");
  }
  // The first connection was closed at the end of the block above, so these values come from the
  // file and not from that object's memory.
  auto db = SettingsDb::Open(path_);
  EXPECT_TRUE(db->MovedAsidePath().empty());
  EXPECT_EQ(db->Get("Level"), 4);
  EXPECT_EQ(db->Get("Max"), INT_MAX);
  EXPECT_EQ(db->Get("Min"), INT_MIN);
  EXPECT_EQ(db->Get("Gone"), std::nullopt);
  EXPECT_EQ(db->Get("Never"), std::nullopt);
  EXPECT_TRUE(db->Has("Level"));
  EXPECT_FALSE(db->Has("Gone"));
  // Get returns a single value and could not reveal a duplicate row, so the rows are counted in
  // the file.
  EXPECT_EQ(RawColumn(path_, "SELECT key FROM settings WHERE key = 'Level'").size(), 1u);

  db->DeleteAll();
  db.reset();
  EXPECT_EQ(SettingsDb::Open(path_)->Get("Level"), std::nullopt);
}

TEST_F(StoreTest, FreshFileHasTheDocumentedSchemaInWalMode) {
  SettingsDb::Open(path_).reset();
  // sqlite_master keeps the text of the CREATE statement, so a change in wording fails here as
  // well as a change in columns. A second table would fail too, as exactly one row is expected.
  EXPECT_THAT(RawColumn(path_, "SELECT sql FROM sqlite_master WHERE type = 'table'"),
              testing::ElementsAre("CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL)"));
  // WAL mode is recorded in the database file, so a new connection still reports it after the
  // store has closed.
  EXPECT_THAT(RawColumn(path_, "PRAGMA journal_mode"), testing::ElementsAre("wal"));
}

TEST_F(StoreTest, KeysAreStoredExactly) {
  // Each key would be mangled by some shortcut: pasting into SQL, matching with LIKE, or treating
  // the key as a C string. The NUL key gives its length, 10, because the literal would otherwise
  // end after "nul".
  const std::vector<std::string> keys = {"Game Type", "a'b", "a\"b", "'); DROP TABLE settings; --",
                                         "", "Ünïcode ключ", std::string("nul\0inside", 10), "a%_b"};
  {
    auto db = SettingsDb::Open(path_);
    // Every key gets a different value, so two keys that were confused would show up as a wrong
    // number.
    for (std::size_t i = 0; i < keys.size(); ++i) db->Set(keys[i], static_cast<int>(i) + 10);
  }
  auto db = SettingsDb::Open(path_);
  for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(db->Get(keys[i]), static_cast<int>(i) + 10) << keys[i];
  EXPECT_EQ(db->Get("a"), std::nullopt);     // no prefix matching
  EXPECT_EQ(db->Get("axb"), std::nullopt);   // no LIKE wildcards
  EXPECT_EQ(db->Get("nul"), std::nullopt);   // the key is not cut at its NUL
  std::vector<std::string> stored = RawColumn(path_, "SELECT key FROM settings");
  std::vector<std::string> expected = keys;
  // SQL promises no row order without ORDER BY, so both lists are sorted before they are compared.
  std::sort(stored.begin(), stored.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(stored, expected);
}

// The child acknowledges each Set once it returned; whatever moment the kill lands, every
// acknowledged value must be there and the file must still open as a store.
TEST_F(StoreTest, WritesThatReturnedSurviveSigkill) {
  for (int round = 0; round < 6; ++round) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // Even rounds die at a fixed point, just after acknowledging base + 5. In odd rounds the
    // parent kills the child while it is writing, after 60, 140 and 220 acknowledgements, so the
    // kill can land inside a Set.
    const bool selfKill = round % 2 == 0;
    // Separate ranges expose lost rounds: round 2 counts from 200000, so a counter left over from
    // round 1 would be smaller than anything acknowledged in round 2.
    const int base = round * 100000;
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      auto db = SettingsDb::Open(path_);
      for (int i = base;; ++i) {
        db->Set("counter", i);
        db->Set("round " + std::to_string(round), i);
        if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(1);
        if (selfKill && i == base + 5) ::kill(::getpid(), SIGKILL);
      }
    }
    ::close(fds[1]);
    const int wanted = 20 + 40 * round;
    int acknowledged = -1, received = 0, value;
    // Reading goes on after the kill, because acknowledgements already in the pipe still count.
    // The loop ends at end of file, once the child is gone.
    while (::read(fds[0], &value, sizeof value) == sizeof value) {
      acknowledged = value;
      if (!selfKill && ++received == wanted) ::kill(pid, SIGKILL);
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "round " << round;
    ASSERT_GE(acknowledged, base) << "round " << round;

    CaptureSink log;
    auto db = SettingsDb::Open(path_);
    EXPECT_TRUE(db->MovedAsidePath().empty()) << "round " << round;
    EXPECT_TRUE(Diagnostics(log).empty()) << "round " << round;
    const auto counter = db->Get("counter");
    ASSERT_TRUE(counter.has_value()) << "round " << round;
    EXPECT_GE(*counter, acknowledged) << "round " << round;
    // The counter may be one ahead, since the kill can land after Set returned but before the
    // acknowledgement was written. If 100063 was the last value read, the file may hold 100063 or
    // 100064.
    EXPECT_LE(*counter, acknowledged + 1) << "round " << round;
    for (int earlier = 0; earlier < round; ++earlier) {
      EXPECT_TRUE(db->Has("round " + std::to_string(earlier))) << "round " << round << " lost " << earlier;
    }
  }
}

// A real store spanning several pages, closed cleanly; returns its bytes.
std::string FilledStore(const std::string& path) {
  {
    auto db = SettingsDb::Open(path);
    for (int i = 0; i < 400; ++i) db->Set("a fairly long key to fill several pages " + std::to_string(i), i);
  }
  // The store closed at the end of the block, which brings the log into the main file, so these
  // bytes alone hold all 400 rows.
  return ReadBytes(path);
}

// Keeps at most half of the file, so SIZE_MAX means exactly half, while 1000 cuts inside the first
// page.
std::string TruncatedStore(const std::string& path, std::size_t keep) {
  std::string bytes = FilledStore(path);
  bytes.resize(std::min(keep, bytes.size() / 2));
  return bytes;
}

// One changed byte in a key: the b-tree stays well formed (quick_check passes), but the row no
// longer matches the key index.
std::string DamagedStore(const std::string& path) {
  std::string bytes = FilledStore(path);
  const std::size_t at = bytes.find("several pages 123");
  // "several pages " is 14 characters, so the digits 123 sit at offsets 14 to 16 and the key now
  // ends in 12X. Only the first occurrence changes, while the key is stored both in the table and
  // in its index, so the two copies disagree.
  if (at != std::string::npos) bytes[at + 16] = 'X';
  return bytes;
}

std::string ForeignDatabase(const std::string& path, const std::string& sql) {
  RawExec(path, sql);
  return ReadBytes(path);
}

TEST_F(StoreTest, UnreadableFilesAreMovedAsideIntactAndAFreshStoreStarts) {
  // A make function may use the path as a workspace and build a real database there. The loop then
  // writes the returned bytes to the path itself, so every case starts from a single plain file.
  const struct {
    const char* name;
    std::function<std::string(const std::string&)> make;  // returns the bytes to put at the path
  } cases[] = {
      {"random bytes", [](const std::string&) { return RandomBytes(8192, 1); }},
      {"short random bytes", [](const std::string&) { return RandomBytes(37, 2); }},
      {"one byte", [](const std::string&) { return std::string("S"); }},
      {"sqlite header then garbage",
       [](const std::string&) { return std::string("SQLite format 3\0", 16) + RandomBytes(8176, 3); }},
      {"store truncated mid-file", [](const std::string& p) { return TruncatedStore(p, SIZE_MAX); }},
      {"store truncated in its first page", [](const std::string& p) { return TruncatedStore(p, 1000); }},
      {"store with a damaged page", DamagedStore},
      {"another program's database",
       [](const std::string& p) { return ForeignDatabase(p, "CREATE TABLE scores(name TEXT, points INTEGER)"); }},
      {"settings table plus another table",
       [](const std::string& p) {
         return ForeignDatabase(p,
                                "CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                                "CREATE TABLE users(id INTEGER)");
       }},
      {"settings table with other columns",
       [](const std::string& p) { return ForeignDatabase(p, "CREATE TABLE settings(key TEXT, value TEXT)"); }},
  };
  // The moved file keeps its name and gains a date, a time and, where needed, a counter.
  const std::regex asideName(R"(.*/settings\.db\.unreadable-\d{8}-\d{6}(-\d+)?)");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = dir_ + "/" + std::to_string(&c - cases);
    fs::create_directory(folder);
    const std::string path = folder + "/settings.db";
    const std::string bytes = c.make(path);
    // Building the case may have left a log beside the file. It has to go, or Open would see more
    // than the bytes under test.
    for (const char* suffix : {"-wal", "-shm"}) fs::remove(path + suffix);
    WriteBytes(path, bytes);

    CaptureSink log;
    std::string aside;
    {
      auto db = SettingsDb::Open(path);
      aside = db->MovedAsidePath();
      ASSERT_TRUE(std::regex_match(aside, asideName)) << aside;
      EXPECT_EQ(ReadBytes(aside), bytes);
      EXPECT_FALSE(fs::exists(aside + "-wal") || fs::exists(aside + "-shm"));  // nothing of the file's
      // Some cases are damaged copies of a filled store. The new store must start empty and not
      // carry over rows that could still be read.
      EXPECT_EQ(db->Get("a fairly long key to fill several pages 1"), std::nullopt);
      db->Set("Level", 2);
    }
    ASSERT_EQ(Diagnostics(log).size(), 1u);
    EXPECT_THAT(Diagnostics(log)[0], HasSubstr("\"" + path + "\""));
    EXPECT_THAT(Diagnostics(log)[0], HasSubstr("\"" + aside + "\""));

    // A second open must accept the new store as it is, and must leave the file moved aside
    // unchanged.
    auto again = SettingsDb::Open(path);
    EXPECT_TRUE(again->MovedAsidePath().empty());
    EXPECT_EQ(again->Get("Level"), 2);
    EXPECT_EQ(ReadBytes(aside), bytes);
  }
}

// The name is only precise to the second, and three opens in a row can easily share one, so the
// names differ only if a taken name is detected.
TEST_F(StoreTest, MovingAsideNeverReusesANameAndTakesTheStaleLogAlong) {
  std::vector<std::string> asides;
  for (unsigned i = 0; i < 3; ++i) {
    WriteBytes(path_, RandomBytes(4096, i));
    WriteBytes(path_ + "-wal", RandomBytes(512, 100 + i));
    auto db = SettingsDb::Open(path_);
    asides.push_back(db->MovedAsidePath());
    // The log moves under the matching name, so it stays paired with its database. Its seeds start
    // at 100 to keep its bytes distinct from those of the main file.
    EXPECT_EQ(ReadBytes(asides.back() + "-wal"), RandomBytes(512, 100 + i));
    db->Set("Level", static_cast<int>(i));
    EXPECT_EQ(db->Get("Level"), static_cast<int>(i));  // the stale log was not replayed
  }
  for (unsigned i = 0; i < 3; ++i) EXPECT_EQ(ReadBytes(asides[i]), RandomBytes(4096, i)) << asides[i];
  // std::unique only drops equal neighbours, so the names are sorted first; an unchanged end means
  // that no two are equal.
  std::sort(asides.begin(), asides.end());
  EXPECT_EQ(std::unique(asides.begin(), asides.end()), asides.end());
}

TEST_F(StoreTest, ZeroLengthFileIsInitialisedInPlace) {
  WriteBytes(path_, "");
  {
    auto db = SettingsDb::Open(path_);
    EXPECT_TRUE(db->MovedAsidePath().empty());
    db->Set("Level", 1);
  }
  EXPECT_EQ(SettingsDb::Open(path_)->Get("Level"), 1);
  // A single entry in the folder shows that nothing was moved aside and that no log or index
  // outlived the close.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(StoreTest, ValuesThatAreNot32BitIntegersReadAsAbsentWithADiagnostic) {
  SettingsDb::Open(path_).reset();
  // Set takes an int, so these values have to come in through SQL. The first two lie one step
  // outside the 32-bit range: INT_MAX + 1 and INT_MIN - 1.
  RawExec(path_,
          "INSERT INTO settings VALUES ('big', 2147483648), ('small', -2147483649), ('text', 'abc'),"
          "('real', 1.5), ('blob', x'0102'), ('max', 2147483647), ('digits', '42')");
  auto db = SettingsDb::Open(path_);
  CaptureSink log;
  for (const char* key : {"big", "small", "text", "real", "blob"}) {
    SCOPED_TRACE(key);
    log.Clear();
    EXPECT_EQ(db->Get(key), std::nullopt);
    EXPECT_FALSE(db->Has(key));
    // Get and Has have both met the bad value since the log was cleared, yet just one line is
    // expected.
    ASSERT_EQ(Diagnostics(log).size(), 1u);
    EXPECT_THAT(Diagnostics(log)[0], HasSubstr(std::string("\"") + key + "\""));
    EXPECT_THAT(Diagnostics(log)[0], HasSubstr("not a 32-bit integer"));
  }
  log.Clear();
  EXPECT_EQ(db->Get("max"), INT_MAX);
  EXPECT_EQ(db->Get("digits"), 42);  // the column's integer affinity stored it as a number
  EXPECT_TRUE(Diagnostics(log).empty());

  db->Set("text", 5);  // a bad value is replaced by the next write
  EXPECT_EQ(db->Get("text"), 5);
}

TEST_F(StoreTest, ReadOnlyFileOrFolderReadsButRefusesWrites) {
  {
    auto db = SettingsDb::Open(path_);
    db->Set("Level", 3);
  }
  const std::string storeBytes = ReadBytes(path_);
  const bool root = ::geteuid() == 0;
  const struct {
    const char* name;
    // When the tests run as root, the child is a different user. Each lock then hands over the
    // file or folder that is not being tested, so that one permission alone stands in the way.
    std::function<void()> lock;  // arranges that the unprivileged child cannot write
    bool fileExists;
  } cases[] = {
      {"read-only file",
       [&] {
         ::chmod(path_.c_str(), 0444);
         // The child owns the folder, so only the file's mode can stop it. A group of -1 leaves
         // the group as it was.
         if (root) (void)!::chown(dir_.c_str(), NobodyUid(), static_cast<gid_t>(-1));
       },
       true},
      {"read-only folder",
       [&] {
         // Here it is the reverse: the child may write the file itself but cannot create a log
         // beside it.
         if (root) (void)!::chown(path_.c_str(), NobodyUid(), static_cast<gid_t>(-1));
         ::chmod(path_.c_str(), 0644);
         ::chmod(dir_.c_str(), 0555);
       },
       true},
      {"missing file in a read-only folder",
       [&] {
         // The rename needs a writable folder, so it comes before the chmod.
         fs::rename(path_, dir_ + "/elsewhere.db");
         ::chmod(dir_.c_str(), 0555);
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.lock();
    const std::string report = InChild(
        [&]() -> std::string {
          CaptureSink log;
          auto db = SettingsDb::Open(path_);
          // Problems are gathered as text because a failed EXPECT in the child would be recorded
          // in the child's copy of the test runner and lost to the parent.
          std::string problems;
          if (!db->ReadOnly()) problems += "not read-only; ";
          if (db->Get("Level") != (c.fileExists ? std::optional<std::int32_t>(3) : std::nullopt)) {
            problems += "wrong value; ";
          }
          // Writing twice, and deleting once below, shows that each attempt is refused while the
          // log still holds a single diagnostic for the whole session.
          for (int attempt = 0; attempt < 2; ++attempt) {
            try {
              db->Set("Level", 9);
              problems += "Set did not throw; ";
            } catch (const StoreError& e) {
              if (std::string(e.what()).find("read-only") == std::string::npos) {
                problems += std::string("unclear error: ") + e.what() + "; ";
              }
            }
          }
          try {
            db->Delete("Level");
            problems += "Delete did not throw; ";
          } catch (const StoreError&) {
          }
          const auto lines = Diagnostics(log);
          if (lines.size() != 1 || lines[0].find("read-only") == std::string::npos ||
              lines[0].find(path_) == std::string::npos) {
            problems += "expected one diagnostic about the read-only store, got " + std::to_string(lines.size());
          }
          return problems;
        },
        /*unprivileged=*/true);
    if (report == kCannotDrop) GTEST_SKIP() << report;
    EXPECT_EQ(report, "");

    ::chmod(dir_.c_str(), 0755);
    if (root) {
      (void)!::chown(dir_.c_str(), 0, static_cast<gid_t>(-1));
      (void)!::chown(path_.c_str(), 0, static_cast<gid_t>(-1));
    }
    // Undoes the lock in order: the folder is writable again by now, which the rename back needs,
    // and the file must be in place before its mode is reset.
    if (!c.fileExists) fs::rename(dir_ + "/elsewhere.db", path_);
    ::chmod(path_.c_str(), 0644);
    EXPECT_EQ(ReadBytes(path_), storeBytes);
    // A read-only reader may leave an empty log and index behind; the next case must start clean.
    fs::remove(path_ + "-wal");
    fs::remove(path_ + "-shm");
  }
}

TEST_F(StoreTest, AnUnreadableFileInAReadOnlyFolderIsLeftAloneWithAClearError) {
  const std::string bytes = RandomBytes(4096, 9);
  WriteBytes(path_, bytes);
  ::chmod(dir_.c_str(), 0555);
  const std::string report = InChild(
      [&]() -> std::string {
        try {
          SettingsDb::Open(path_);
          return "opened";
        } catch (const StoreError& e) {
          const std::string what = e.what();
          // The message must name the file and say why the usual move did not happen, since the
          // user has to sort this out by hand.
          if (what.find(path_) == std::string::npos || what.find("cannot be moved aside") == std::string::npos) {
            return "unclear error: " + what;
          }
          return "";
        }
      },
      /*unprivileged=*/true);
  if (report == kCannotDrop) GTEST_SKIP() << report;
  EXPECT_EQ(report, "");
  ::chmod(dir_.c_str(), 0755);
  EXPECT_EQ(ReadBytes(path_), bytes);
  // The original is still the only entry, so the failed open left no partial copy or new store
  // behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(StoreTest, OpenRefusesPathsItCannotUse) {
  fs::create_directory(dir_ + "/folder.db");
  // One path is a folder and the other lies in a folder that does not exist, so Open is expected
  // not to create missing parents.
  for (const std::string& path : {dir_ + "/folder.db", dir_ + "/missing/settings.db"}) {
    try {
      SettingsDb::Open(path);
      ADD_FAILURE() << "opened " << path;
    } catch (const StoreError& e) {
      EXPECT_THAT(e.what(), HasSubstr(path));
    }
  }
}

// Rows in the main file alone, ignoring the log.
std::int64_t RowsInMainFile(const std::string& path) {
  sqlite3* db = nullptr;
  std::int64_t rows = -1;
  // immutable=1 tells SQLite that the file cannot change, so it ignores the log and takes no
  // locks. The option is only understood in a file: URI, hence the extra flag. A result of -1
  // means that the table could not be read.
  if (sqlite3_open_v2(("file:" + path + "?immutable=1").c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                      nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM settings", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
      rows = sqlite3_column_int64(stmt, 0);
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return rows;
}

// Frames in the log, as another connection sees it.
int LogFrames(const std::string& path) {
  sqlite3* db = nullptr;
  int frames = -1, copied = -1;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    // Without this setting, closing the probe could itself checkpoint and delete the log that it
    // was meant to measure.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // A connection opens the log on its first read, so something has to be read before the
    // checkpoint call can report frames.
    sqlite3_exec(db, "SELECT 1 FROM sqlite_master LIMIT 1", nullptr, nullptr, nullptr);
    // A passive checkpoint waits for nobody and reports the log's total frames in its first
    // output, which is the number wanted here. A failure leaves -1.
    sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &frames, &copied);
  }
  sqlite3_close(db);
  return frames;
}

TEST_F(StoreTest, TheLogIsCopiedWhileWritingAndStartsOverAtASceneBoundary) {
  CaptureSink log;
  auto db = SettingsDb::Open(path_);
  // Well past SQLite's own threshold of 1000 log frames.
  for (int i = 0; i < 1500; ++i) db->Set("key " + std::to_string(i), i);
  // Copying happens on a worker, so the test has to wait before it counts rows in the main file.
  db->WaitForCheckpoints();
  EXPECT_EQ(RowsInMainFile(path_), 1500);
  // Copied, yet not started over by a write: that would sync in the write.
  db->Set("one more", 1);
  EXPECT_GT(LogFrames(path_), 1000);

  // This call stands for the scene boundary. The next write then goes to the start of the log, so
  // fewer than 10 frames are left where there had been over 1000.
  db->Checkpoint();
  db->Set("after", 1);
  EXPECT_LT(LogFrames(path_), 10);
  EXPECT_EQ(db->Get("key 1499"), 1499);

  db.reset();
  EXPECT_FALSE(fs::exists(path_ + "-wal"));
  EXPECT_THAT(RawColumn(path_, "SELECT value FROM settings WHERE key = 'after'"), testing::ElementsAre("1"));
  EXPECT_THAT(Diagnostics(log), testing::IsEmpty());
}

TEST_F(StoreTest, WithoutASceneBoundaryAVeryLongLogStillStartsOver) {
  // A new key changes two pages: 8,500 of them make some 17,000 log frames, past the 16,000 at
  // which the log starts over. Where it starts over depends on when the worker looks: at the end
  // (the log is then a frame or two), or once it is past 16,000, as a loaded machine's worker may
  // and the second case forces (the later keys then stay in the new log until a scene boundary).
  for (int beforeALook : {8500, 8100}) {
    SCOPED_TRACE(beforeALook);
    // Clearing the whole folder also removes any log, so the second case does not inherit frames
    // from the first.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    auto db = SettingsDb::Open(path_);
    for (int i = 0; i < 8500; ++i) {
      db->Set("key " + std::to_string(i), i);
      // 8500 matches on the last pass, so the look comes at the end. At 8100 the log has about
      // 16,200 frames and starts over; the remaining 400 keys add about 800, well under the 4,000
      // checked below.
      if (i + 1 == beforeALook) db->WaitForCheckpoints();
    }
    db->WaitForCheckpoints();
    db->Set("after", 1);
    // Never started over, it would hold all 17,000; started over, it holds at most the frames
    // written after 16,000.
    EXPECT_LT(LogFrames(path_), 4000);
    db.reset();
    // The 8,500 keys plus "after" make 8,501, so starting over lost no row.
    EXPECT_EQ(RowsInMainFile(path_), 8501);
  }
}

TEST_F(StoreTest, ALogLeftByAKilledRunIsCopiedOnOpen) {
  const std::string report = InChild([&]() -> std::string {
    auto db = SettingsDb::Open(path_);
    for (int i = 0; i < 20; ++i) db->Set("key " + std::to_string(i), i);
    ::kill(::getpid(), SIGKILL);
    return "not killed";
  });
  EXPECT_THAT(report, HasSubstr("child died"));
  EXPECT_TRUE(fs::exists(path_ + "-wal"));
  auto db = SettingsDb::Open(path_);
  // This count ignores the log, and the store is still open, so all 20 rows can only be there
  // because Open copied them.
  EXPECT_EQ(RowsInMainFile(path_), 20);
  EXPECT_EQ(db->Get("key 19"), 19);
}

TEST_F(StoreTest, FacadeUsesTheActiveStore) {
  // With no active store, reads act as if the key were absent, while writes throw so that a lost
  // value cannot go unnoticed.
  SetActiveStore(nullptr);
  EXPECT_EQ(Store::Get("Level"), std::nullopt);
  EXPECT_EQ(Store::GetInt("Level", 7), 7);
  EXPECT_FALSE(Store::HasKey("Level"));
  EXPECT_THROW(Store::SetInt("Level", 1), StoreError);
  EXPECT_THROW(Store::DeleteKey("Level"), StoreError);
  EXPECT_THROW(Store::DeleteAll(), StoreError);

  {
    auto memory = SettingsDb::Open(":memory:");
    SetActiveStore(memory.get());
    EXPECT_EQ(ActiveStore(), memory.get());
    Store::SetInt("Level", 5);
    Store::SetInt("Game Type", 1);
    EXPECT_EQ(Store::GetInt("Level"), 5);
    EXPECT_TRUE(Store::HasKey("Level"));
    Store::DeleteKey("Level");
    EXPECT_EQ(Store::GetInt("Level", -1), -1);
    EXPECT_TRUE(Store::HasKey("Game Type"));
    Store::DeleteAll();
    EXPECT_FALSE(Store::HasKey("Game Type"));
    Store::SetInt("Level", 6);
    memory->Checkpoint();  // nothing to do in memory; must not fail
    // The facade was given a plain pointer while this test owns the store, so it is detached
    // before the unique_ptr destroys the object at the end of the block.
    SetActiveStore(nullptr);
  }
  EXPECT_EQ(SettingsDb::Open(":memory:")->Get("Level"), std::nullopt);  // memory keeps nothing
  // The special name must reach SQLite as it is, not become a file in the working directory.
  EXPECT_FALSE(fs::exists(":memory:"));
}

TEST_F(StoreTest, DefaultPathFollowsXdgThenHome) {
  const char* savedXdg = std::getenv("XDG_DATA_HOME");
  const char* savedHome = std::getenv("HOME");
  // The values are copied because setenv may invalidate what getenv returned. Afterwards the saved
  // pointers serve only to tell a variable that was unset from one that was set.
  const std::string xdgBefore = savedXdg ? savedXdg : "", homeBefore = savedHome ? savedHome : "";

  ::setenv("XDG_DATA_HOME", (dir_ + "/xdg").c_str(), 1);
  EXPECT_EQ(DefaultStorePath(), dir_ + "/xdg/rotwatch/settings.db");
  // Asking for the path also creates its folder, so that Open can use it straight away.
  EXPECT_TRUE(fs::is_directory(dir_ + "/xdg/rotwatch"));

  ::setenv("HOME", (dir_ + "/home").c_str(), 1);
  for (const char* ignored : {"", "relative/data"}) {
    ::setenv("XDG_DATA_HOME", ignored, 1);
    EXPECT_EQ(DefaultStorePath(), dir_ + "/home/.local/share/rotwatch/settings.db") << ignored;
  }
  EXPECT_TRUE(fs::is_directory(dir_ + "/home/.local/share/rotwatch"));
  // A relative setting must be passed over entirely, without creating its folder in the working
  // directory.
  EXPECT_FALSE(fs::exists("relative"));

  // The environment belongs to the whole process, so later tests would see these folders if the
  // old values were not put back.
  savedXdg ? ::setenv("XDG_DATA_HOME", xdgBefore.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
  savedHome ? ::setenv("HOME", homeBefore.c_str(), 1) : ::unsetenv("HOME");
}

}  // namespace
}  // namespace rw
