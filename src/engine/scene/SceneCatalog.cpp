/*
 * Turns the build order in build.json into an ordered list of scenes and answers lookups by name
 * or position. Load refills entries_ and aliases_, judging the listed items one by one, so a bad
 * item is reported and skipped while good ones still count. A position in entries_ ties the
 * methods together: an alias stores one, IndexOf returns one and At turns one into an entry.
 */
#include "engine/core/SceneCatalog.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/scene/JsonErrors.h"

namespace rw {

using nlohmann::json;

// Returns the problems as lines of text, empty when there were none. A problem does not mean an
// empty catalogue: after an unknown top-level key, for instance, the scenes are still loaded.
std::string SceneCatalog::Load(const std::string& assetsDir) {
  namespace fs = std::filesystem;
  entries_.clear();
  aliases_.clear();
  const std::string path = (fs::path(assetsDir) / "build.json").string();
  std::string problems;
  auto fail = [&](const std::string& where, const std::string& message) {
    problems += path + ": " + (where.empty() ? "" : where + ": ") + message + "\n";
  };

  std::ifstream in(path, std::ios::binary);
  if (!in) {
    fail("", "cannot read the build order");
    return problems;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  const std::string text = ss.str();
  json root;
  try {
    root = json::parse(text);
  } catch (const json::exception& e) {
    fail("", DescribeParseError(text, e));
    return problems;
  }
  auto scenes = root.is_object() ? root.find("scenes") : root.end();
  if (!root.is_object() || scenes == root.end() || !scenes->is_array()) {
    fail("", "expected { \"scenes\": [ { \"name\": ..., \"file\": ... }, ... ] }");
    return problems;
  }
  for (const auto& [key, value] : root.items())
    if (key != "scenes") fail("", "unknown key \"" + key + "\"");

  std::set<std::string> names;
  for (std::size_t i = 0; i < scenes->size(); ++i) {
    const json& e = (*scenes)[i];
    const std::string where = "scenes[" + std::to_string(i) + "]";
    if (!e.is_object()) {
      fail(where, "expected { \"name\": ..., \"file\": ... }, got " + ShowJson(e));
      continue;
    }
    bool ok = true;
    for (const auto& [key, value] : e.items()) {
      if (key != "name" && key != "file") {
        fail(where, "unknown key \"" + key + "\"");
        ok = false;
      }
    }
    auto name = e.find("name");
    auto file = e.find("file");
    if (name == e.end() || !name->is_string() || name->get<std::string>().empty()) {
      fail(where, "a scene needs a \"name\" text");
      continue;
    }
    if (file == e.end() || !file->is_string() || file->get<std::string>().empty()) {
      fail(where, "scene \"" + name->get<std::string>() + "\" needs a \"file\" text");
      continue;
    }
    // The name is claimed before ok is tested, so an item dropped for an unknown key still makes a
    // later item of that name a duplicate.
    if (!names.insert(name->get<std::string>()).second) {
      fail(where, "duplicate scene name \"" + name->get<std::string>() + "\"");
      continue;
    }
    if (!ok) continue;
    // Normalised so that "x/../a.json" and "a.json" compare equal below. This path hides the outer
    // one, which fail keeps using.
    std::string path = (fs::path(assetsDir) / file->get<std::string>()).lexically_normal().string();
    // A file listed again is a second name for its scene: the name loads it at its first
    // position, so steps through the build order from it lead where they do from the first.
    auto first = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& x) { return x.file == path; });
    // With files A, B, A under the names x, y, z, entries_ becomes x, y and z becomes an alias for
    // position 0.
    if (first != entries_.end())
      aliases_.push_back({name->get<std::string>(), static_cast<int>(first - entries_.begin())});
    else
      entries_.push_back({name->get<std::string>(), std::move(path)});
  }
  return problems;
}

int SceneCatalog::IndexOf(std::string_view name) const {
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].name == name) return static_cast<int>(i);
  for (const auto& [alias, index] : aliases_)
    if (alias == name) return index;
  return -1;
}

// Accepts the -1 of IndexOf and answers nullptr. The pointer leads into entries_, so it does not
// outlive the next Load.
const SceneCatalog::Entry* SceneCatalog::At(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return &entries_[static_cast<std::size_t>(index)];
}

}  // namespace rw
