/*
 * Keeps one assets folder for the whole process and finds files in it by folder, name and
 * extension.
 */
#include "engine/io/AssetFiles.h"

#include <filesystem>
#include <system_error>

namespace rw {

namespace {
// The static is built on first use, so it is ready even for callers that run during static
// initialisation.
std::string& DirSlot() {
#ifdef ROTWATCH_ASSETS_DIR
  static std::string dir = ROTWATCH_ASSETS_DIR;
#else
  static std::string dir = "assets";
#endif
  return dir;
}
}  // namespace

const std::string& AssetFiles::Dir() { return DirSlot(); }

void AssetFiles::SetDir(std::string dir) {
  // An empty path leaves the folder as it was.
  if (!dir.empty()) DirSlot() = std::move(dir);
}

std::string AssetFiles::Find(std::string_view folder, std::string_view name, std::string_view extension) {
  // A name is a file name, never a path out of the folder.
  if (name.empty() || name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos ||
      name == "." || name == "..")
    return "";
  std::filesystem::path p = std::filesystem::path(Dir()) / folder / (std::string(name) + std::string(extension));
  // With an error code, a failed lookup counts as no file instead of throwing.
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec) ? p.string() : "";
}

}  // namespace rw
