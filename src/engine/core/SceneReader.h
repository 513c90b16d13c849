#pragma once
// How scene files become objects. The core reads no file format: the scene loader installs
// its reader when the engine's types are registered, and every world loads through it.
#include <memory>
#include <string>
#include <vector>

#include "platform/Asset.h"
#include "platform/GameObject.h"

namespace rw {

class World;

// A scene file read and checked, with no object made yet.
struct ParsedScene {
  virtual ~ParsedScene() = default;
  std::string name;  // the scene's name (the file's, or the build order's)
};

class SceneReader {
 public:
  virtual ~SceneReader() = default;
  // Touches no engine state: background loads call it off the frame thread. nullptr, with
  // one line per problem in errors, when the file has errors.
  virtual std::unique_ptr<ParsedScene> Parse(const std::string& file, std::vector<std::string>& errors) const = 0;
  // Builds the scene's objects as staged objects of world (roots in file order); false, with
  // nothing left built, when anything is wrong.
  virtual bool Build(World& world, const ParsedScene& scene, std::vector<GameObject*>& roots,
                     std::vector<std::string>& errors) const = 0;
  // One staged instance of a template, or nullptr with errors.
  virtual GameObject* BuildTemplate(World& world, const Template& t, std::vector<std::string>& errors) const = 0;

  static void Install(const SceneReader* reader);
  // Throws EngineError when no reader is installed.
  static const SceneReader& Installed();
};

}  // namespace rw
