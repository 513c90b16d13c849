// Writes seeds for store_fuzz into the folder given: stores made by the game's own code, and
// the near misses that the store must tell apart from them.
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/store/SettingsDb.h"

namespace fs = std::filesystem;

namespace {

void Exec(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: store_seeds FOLDER\n");
    return 2;
  }
  const fs::path out = argv[1];
  fs::create_directories(out);
  {
    auto db = rw::SettingsDb::Open((out / "empty.db").string());
  }
  {
    auto db = rw::SettingsDb::Open((out / "progress.db").string());
    const char* keys[] = {"LevelScore", "Snipper", "Game Type", "Level1", "Level2", "Failure"};
    int v = 1;
    for (const char* k : keys) db->Set(k, v *= 7);
  }
  Exec(out / "odd-values.db",
       "CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
       "INSERT INTO settings VALUES('big', 9000000000), ('text', 'abc'), ('real', 1.5), ('blob', x'00ff');");
  Exec(out / "foreign.db", "CREATE TABLE scores(name TEXT, points REAL); INSERT INTO scores VALUES('a', 1);");
  Exec(out / "wrong-columns.db", "CREATE TABLE settings(key TEXT, value TEXT);");
  const std::string store = Slurp(out / "progress.db");
  std::ofstream(out / "truncated.db", std::ios::binary) << store.substr(0, store.size() / 2);
  // Companion files are not seeds: the target writes the main file only.
  for (const auto& entry : fs::directory_iterator(out)) {
    const std::string name = entry.path().filename().string();
    if (name.size() > 4 && (name.ends_with("-wal") || name.ends_with("-shm"))) fs::remove(entry.path());
  }
  return 0;
}
