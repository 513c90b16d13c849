/*
 * Turns scene and template JSON into staged objects and keeps alive the templates those objects
 * refer to. Parsing yields a SceneDoc, or null with errors; building then makes the document's own
 * templates, lets a SceneBuilder create the objects and hands out the roots only if Finish
 * succeeds. Shared templates sit in one process-wide store that LoadSharedTemplates replaces and
 * the lookups read. CheckAll sends scenes and shared templates through the same builder in strict
 * mode and discards the results.
 */
#include "engine/scene/SceneLoader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/core/World.h"
#include "engine/scene/JsonErrors.h"
#include "engine/scene/SceneBuilder.h"

namespace rw {

using nlohmann::json;

namespace {

struct SharedTemplates {
  // std::less<> lets FindGlobalTemplate search with a string_view without first making a string.
  std::map<std::string, std::shared_ptr<Template>, std::less<>> byName;
  std::vector<LoadError> errors;  // from the last load, for --check
  bool loaded = false;
  // The last built scene's own templates: its objects' template references must outlive the
  // document, which the world drops once the scene is built.
  std::vector<std::shared_ptr<Template>> scene;
};

// Never destroyed: templates unregister from the object table, which may already be gone at exit.
SharedTemplates& Shared() {
  static auto* shared = new SharedTemplates;
  return *shared;
}

bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return !in.bad();
}

std::shared_ptr<Template> MakeTemplate(std::string name, std::string file, json object,
                                       std::shared_ptr<const std::vector<const Template*>> siblings) {
  auto t = std::make_shared<Template>();
  t->name = std::move(name);
  t->file = std::move(file);
  auto data = std::make_shared<Template::Data>();
  data->object = std::move(object);
  data->siblings = std::move(siblings);
  t->data = std::move(data);
  return t;
}

// The scene's own templates, made on its first build. Returns the list its ids search.
const std::vector<const Template*>* MakeSceneTemplates(const SceneDoc& doc) {
  // The list is cached in the document, so a second build of the same document reuses the
  // templates of the first.
  if (doc.templates.empty()) {
    auto it = doc.root.find("templates");
    if (it == doc.root.end() || !it->is_object() || it->empty()) return nullptr;
    auto list = std::make_shared<std::vector<const Template*>>();
    for (const auto& [name, desc] : it->items()) {
      // list is handed over while it is still being filled. The templates share one vector, so
      // with A and B declared, A is made while it is empty yet ends up seeing both.
      doc.templates.push_back(MakeTemplate(name, doc.file, desc, list));
      list->push_back(doc.templates.back().get());
    }
  }
  // The templates share one list, so the first one's will do. The raw pointer is good only while a
  // template's data keeps that list alive.
  return doc.templates.front()->data->siblings.get();
}

}  // namespace

// Empty parts vanish together with their separator: file "a.json", path "Menu", no component and
// field "name" give "a.json: Menu: name: " and the message. CheckAll also uses this text to tell
// errors apart.
std::string LoadError::ToString() const {
  std::string out = file;
  auto part = [&out](const std::string& s) {
    if (s.empty()) return;
    if (!out.empty()) out += ": ";
    out += s;
  };
  part(objectPath);
  part(component.empty() ? field : field.empty() ? component : component + "." + field);
  part(message);
  return out;
}

std::unique_ptr<SceneDoc> SceneLoader::Parse(const std::string& file, std::vector<LoadError>& errors) {
  std::string text;
  if (!ReadFile(file, text)) {
    errors.push_back({file, "", "", "", "cannot read the file"});
    return nullptr;
  }
  return ParseText(file, text, errors);
}

std::unique_ptr<SceneDoc> SceneLoader::ParseText(const std::string& file, const std::string& text,
                                                 std::vector<LoadError>& errors) {
  auto doc = std::make_unique<SceneDoc>();
  doc->file = file;
  try {
    doc->root = json::parse(text);
  } catch (const json::exception& e) {
    errors.push_back({file, "", "", "", DescribeParseError(text, e)});
    return nullptr;
  }
  // The caller's list may already hold errors of other files, as in CheckAll, so failure is judged
  // by growth and not by the list being non-empty.
  const std::size_t before = errors.size();
  auto fail = [&](std::string path, std::string field, std::string message) {
    errors.push_back({file, std::move(path), "", std::move(field), std::move(message)});
  };
  const json& root = doc->root;
  // The checks below look up keys, so a root of another kind ends here; later problems are
  // gathered together before the scene is refused.
  if (!root.is_object()) {
    fail("", "", "a scene file holds one JSON object, got " + ShowJson(root));
    return nullptr;
  }
  for (const auto& [key, value] : root.items())
    if (key != "name" && key != "objects" && key != "templates") fail("", "", "unknown key \"" + key + "\"");
  if (auto it = root.find("name"); it == root.end() || !it->is_string())
    fail("", "name", it == root.end() ? "the scene has no \"name\"" : "expected a text, got " + ShowJson(*it));
  else
    doc->name = it->get<std::string>();
  if (auto it = root.find("objects"); it == root.end() || !it->is_array())
    fail("", "objects", it == root.end() ? "the scene has no \"objects\"" : "expected an array, got " + ShowJson(*it));
  if (auto it = root.find("templates"); it != root.end()) {
    if (!it->is_object()) {
      fail("", "templates", "expected an object of templates, got " + ShowJson(*it));
    } else {
      // Checked here because MakeSceneTemplates takes the descriptions as they are.
      for (const auto& [name, desc] : it->items())
        if (!desc.is_object()) fail(name, "templates", "expected an object description, got " + ShowJson(desc));
    }
  }
  if (errors.size() != before) return nullptr;
  return doc;
}

namespace {
// keepTemplates false: a check, which builds strictly and keeps nothing.
bool BuildDocument(World& world, const SceneDoc& doc, std::vector<GameObject*>& roots, std::vector<LoadError>& errors,
                   bool keepTemplates) {
  // Null when the scene declares no templates of its own.
  const std::vector<const Template*>* locals = MakeSceneTemplates(doc);
  SceneBuilder builder(world, errors);
  if (!keepTemplates) builder.CheckStrictly();
  builder.BuildDocument(doc, locals);
  // On failure the caller's roots are left as they were, since they are only added to after this
  // point.
  if (!builder.Finish()) {
    world.Discard(builder.Roots());
    return false;
  }
  // Replaces the previous scene's templates only once the new build has succeeded. A check leaves
  // them alone, so the templates held for the last built scene survive it.
  if (keepTemplates) Shared().scene = doc.templates;
  roots.insert(roots.end(), builder.Roots().begin(), builder.Roots().end());
  return true;
}
}  // namespace

bool SceneLoader::Build(World& world, const SceneDoc& doc, std::vector<GameObject*>& roots,
                        std::vector<LoadError>& errors) {
  return BuildDocument(world, doc, roots, errors, true);
}

GameObject* SceneLoader::BuildTemplate(World& world, const Template& t, std::vector<LoadError>& errors) {
  SceneBuilder builder(world, errors);
  GameObject* go = builder.BuildInstance(t);
  // go is returned only after Finish has succeeded; on failure what was built is discarded and the
  // pointer must not get out.
  if (!builder.Finish()) {
    world.Discard(builder.Roots());
    return nullptr;
  }
  return go;
}

void SceneLoader::LoadSharedTemplates(const std::string& dir, std::vector<LoadError>& errors) {
  namespace fs = std::filesystem;
  SharedTemplates& shared = Shared();
  std::map<std::string, std::shared_ptr<Template>, std::less<>> fresh;
  std::vector<LoadError> found;
  std::vector<fs::path> files;
  std::error_code ec;
  // A missing folder is no error here: the file list stays empty, and so does the store
  // afterwards.
  if (fs::is_directory(dir, ec)) {
    for (const auto& entry : fs::directory_iterator(dir, ec))
      if (entry.is_regular_file(ec) && entry.path().extension() == ".json") files.push_back(entry.path());
  }
  // Directory order is unspecified; sorting gives the errors a stable order.
  std::sort(files.begin(), files.end());
  for (const fs::path& path : files) {
    std::string text;
    if (!ReadFile(path.string(), text)) {
      found.push_back({path.string(), "", "", "", "cannot read the file"});
      continue;
    }
    // "door.json" is stored under "door". A file that fails to parse is left out and the others
    // still load.
    if (auto t = ParseTemplate(path.string(), path.stem().string(), text, found)) fresh[t->name] = std::move(t);
  }
  // The new set goes in whole after the files are read. This drops the store's hold on the old
  // templates, so plain pointers from earlier lookups may dangle.
  shared.byName = std::move(fresh);
  // Kept for CheckAll, which may run long after this load; the caller gets its own copy below.
  shared.errors = found;
  shared.loaded = true;
  errors.insert(errors.end(), found.begin(), found.end());
}

// Returns nullptr for an unknown name. The store keeps ownership, so a caller that holds on to the
// template needs a reference of its own.
Template* SceneLoader::FindShared(const std::string& name) {
  auto& byName = Shared().byName;
  auto it = byName.find(name);
  return it == byName.end() ? nullptr : it->second.get();
}

namespace detail {
Template* FindGlobalTemplate(std::string_view name) {
  auto& byName = Shared().byName;
  auto it = byName.find(name);
  return it == byName.end() ? nullptr : it->second.get();
}
}  // namespace detail

// Unlike scene parsing, this makes a Template at once, so the promise that parsing touches no
// engine state does not cover it.
std::shared_ptr<Template> SceneLoader::ParseTemplate(const std::string& file, const std::string& name,
                                                     const std::string& text, std::vector<LoadError>& errors) {
  json object;
  try {
    object = json::parse(text);
  } catch (const json::exception& e) {
    errors.push_back({file, "", "", "", DescribeParseError(text, e)});
    return nullptr;
  }
  if (!object.is_object()) {
    errors.push_back({file, "", "", "", "a template file holds one object description, got " + ShowJson(object)});
    return nullptr;
  }
  return MakeTemplate(name, file, std::move(object), nullptr);
}

std::vector<LoadError> SceneLoader::CheckAll(World& world) {
  std::vector<LoadError> all;
  const std::string& assets = world.Options().assetsDir;
  if (!assets.empty()) {
    // This catalogue is loaded only for its problems; the scenes checked below come from the
    // world's own.
    SceneCatalog catalog;
    std::string problems = catalog.Load(assets);
    std::istringstream lines(problems);
    const std::string buildFile = (std::filesystem::path(assets) / "build.json").string();
    for (std::string line; std::getline(lines, line);) {
      // Load starts its lines with the file, and ToString would add it again: "assets/build.json:
      // scenes[2]: ..." is cut to "scenes[2]: ...".
      if (line.rfind(buildFile + ": ", 0) == 0) line = line.substr(buildFile.size() + 2);
      if (!line.empty()) all.push_back({buildFile, "", "", "", line});
    }
    if (!Shared().loaded) {
      // Ignored because the same errors are taken from Shared().errors below, which also covers
      // templates loaded earlier.
      std::vector<LoadError> ignored;
      LoadSharedTemplates((std::filesystem::path(assets) / "templates").string(), ignored);
    }
  }
  all.insert(all.end(), Shared().errors.begin(), Shared().errors.end());
  for (const SceneCatalog::Entry& entry : world.Catalog().Entries()) {
    std::unique_ptr<SceneDoc> doc = Parse(entry.file, all);
    if (!doc) continue;
    std::vector<GameObject*> roots;
    // When the build fails, BuildDocument has already discarded its objects, so only a success is
    // left to clean up.
    if (BuildDocument(world, *doc, roots, all, false)) world.Discard(roots);
  }
  for (const auto& [name, t] : Shared().byName) {
    SceneBuilder builder(world, all);
    builder.CheckStrictly();
    builder.BuildInstance(*t);
    // The result does not matter: errors land in all, and the objects are discarded either way.
    builder.Finish();
    world.Discard(builder.Roots());
  }
  // A shared template's mistake shows in every scene that uses it; list it once.
  std::set<std::string> seen;
  std::erase_if(all, [&](const LoadError& e) { return !seen.insert(e.ToString()).second; });
  return all;
}

}  // namespace rw
