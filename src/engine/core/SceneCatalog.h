#pragma once
// The build order: scene names and their files, from assets/build.json (read by the scene
// folder, which knows the file format):
//   { "scenes": [ { "name": "MainMenu", "file": "scenes/MainMenu.json" }, ... ] }
// A file listed a second time gives its scene a second name and takes no position of its own.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rw {

class SceneCatalog {
 public:
  struct Entry {
    std::string name;
    std::string file;  // full path
  };
  // Reads the catalogue; returns an error text, or "" on success. A missing file is an
  // empty catalogue with an error.
  std::string Load(const std::string& assetsDir);
  void Add(std::string name, std::string file) { entries_.push_back({std::move(name), std::move(file)}); }
  // The position of a scene by its name or its second name; -1 when neither.
  int IndexOf(std::string_view name) const;
  const Entry* At(int index) const;
  int Count() const { return static_cast<int>(entries_.size()); }
  const std::vector<Entry>& Entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
  std::vector<std::pair<std::string, int>> aliases_;
};

}  // namespace rw
