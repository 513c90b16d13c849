#pragma once
// Scene files and templates. Loading works in phases: parse (no objects, safe off the main
// thread), build every object as staged objects with their fields, resolve references, and
// only then hand the roots to the world for their lifecycle. Every problem is gathered before
// a scene is refused; each names the file, the object path, the component and the field.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/SceneReader.h"
#include "platform/Asset.h"
#include "platform/GameObject.h"

namespace rw {

class World;

struct LoadError {
  std::string file;
  std::string objectPath;  // "Menu/MainPanel", or "" for file-level errors
  std::string component;   // "MainMenu", or ""
  std::string field;       // "levels[2].objectives[0].type", or ""
  std::string message;
  // "file: Menu/MainPanel: MainMenu.buttonSound: unknown asset \"clck\""
  std::string ToString() const;
};

struct SceneDoc : ParsedScene {
  std::string file;
  nlohmann::json root;
  // The scene's own templates ("templates" object), found before the shared ones. Made by the
  // first Build rather than by Parse, which must not touch the object table.
  mutable std::vector<std::shared_ptr<Template>> templates;
};

struct Template::Data {
  nlohmann::json object;  // one object description
  // The scene templates it was declared beside, found before the shared ones; empty for
  // shared templates. Siblings live and die together, so plain pointers suffice.
  std::shared_ptr<const std::vector<const Template*>> siblings;
};

class SceneLoader {
 public:
  // Reads and parses a scene file. Thread-safe: touches no engine state. nullptr on errors.
  static std::unique_ptr<SceneDoc> Parse(const std::string& file, std::vector<LoadError>& errors);
  static std::unique_ptr<SceneDoc> ParseText(const std::string& file, const std::string& text,
                                             std::vector<LoadError>& errors);
  // Builds the scene's objects as staged objects of world (roots in file order). On any
  // error, discards what it built and returns false.
  static bool Build(World& world, const SceneDoc& doc, std::vector<GameObject*>& roots,
                    std::vector<LoadError>& errors);
  // Builds one instance of a template as a staged root (nullptr on errors).
  static GameObject* BuildTemplate(World& world, const Template& t, std::vector<LoadError>& errors);

  // The shared templates: every assets/templates/*.json holds one object description; the
  // template's name is the file name without ".json". Replaces those loaded before.
  static void LoadSharedTemplates(const std::string& dir, std::vector<LoadError>& errors);
  static Template* FindShared(const std::string& name);
  // Parses a template file's text (for tests and fuzzing).
  static std::shared_ptr<Template> ParseTemplate(const std::string& file, const std::string& name,
                                                 const std::string& text, std::vector<LoadError>& errors);

  // --check: every scene of the catalogue and every shared template, built and discarded.
  static std::vector<LoadError> CheckAll(World& world);

  // Makes this loader the reader that worlds load scenes through (SceneReader::Install).
  static void InstallReader();
};

}  // namespace rw
