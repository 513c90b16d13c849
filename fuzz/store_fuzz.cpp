// Any bytes as a settings store file: open it, read, write, close, reopen. Beyond not crashing,
// leaking or misbehaving, it holds the store to its promises: a file that is refused or moved
// aside keeps every byte, and a write that returned is there after reopening.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "engine/store/SettingsDb.h"
#include "platform/Errors.h"

namespace {

namespace fs = std::filesystem;

fs::path gDir;

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

[[noreturn]] void Broken(const char* promise) {
  std::fprintf(stderr, "store promise broken: %s\n", promise);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gDir = fs::temp_directory_path() / ("rotwatch-store-fuzz-" + std::to_string(::getpid()));
  fs::create_directories(gDir);
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(gDir, ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  for (const auto& entry : fs::directory_iterator(gDir)) fs::remove_all(entry.path());
  const fs::path path = gDir / "settings.db";
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

  bool wrote = false;
  try {
    std::unique_ptr<rw::SettingsDb> db = rw::SettingsDb::Open(path.string());
    if (!db->MovedAsidePath().empty() && Slurp(db->MovedAsidePath()) != bytes) Broken("moved aside intact");
    if (db->MovedAsidePath().empty() && !bytes.empty() && bytes.compare(0, 16, std::string("SQLite format 3\0", 16)) != 0)
      Broken("only a SQLite file is taken for a store");
    db->Get("LevelScore");
    db->Has("Snipper");
    try {
      db->Set("Fuzz Key", 12345);
      wrote = true;
    } catch (const rw::StoreError&) {
      // A store that opened but refuses writes says so; the write did not return.
    }
  } catch (const rw::StoreError&) {
    if (Slurp(path) != bytes) Broken("a refused file is left as it was");
    return 0;
  }
  if (wrote) {
    std::unique_ptr<rw::SettingsDb> again = rw::SettingsDb::Open(path.string());
    if (!again->MovedAsidePath().empty()) Broken("a store we wrote reopens as a store");
    if (again->Get("Fuzz Key") != std::optional<std::int32_t>(12345)) Broken("a returned write survives a reopen");
  }
  return 0;
}
