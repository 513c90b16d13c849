// The scene loader as the reader the core loads scenes through.
#include "engine/scene/SceneLoader.h"

namespace rw {

namespace {

// Appends, so messages the caller gathered earlier stay in place.
void ToLines(const std::vector<LoadError>& errors, std::vector<std::string>& out) {
  for (const LoadError& e : errors) out.push_back(e.ToString());
}

class SceneFileReader final : public SceneReader {
 public:
  // Null when the file was refused. The document leaves as its ParsedScene base, and Build casts
  // it back.
  std::unique_ptr<ParsedScene> Parse(const std::string& file, std::vector<std::string>& errors) const override {
    std::vector<LoadError> found;
    std::unique_ptr<SceneDoc> doc = SceneLoader::Parse(file, found);
    ToLines(found, errors);
    return doc;
  }
  bool Build(World& world, const ParsedScene& scene, std::vector<GameObject*>& roots,
             std::vector<std::string>& errors) const override {
    std::vector<LoadError> found;
    // The cast is unchecked: scene must really be a SceneDoc, as Parse makes them.
    bool ok = SceneLoader::Build(world, static_cast<const SceneDoc&>(scene), roots, found);
    ToLines(found, errors);
    return ok;
  }
  GameObject* BuildTemplate(World& world, const Template& t, std::vector<std::string>& errors) const override {
    std::vector<LoadError> found;
    GameObject* go = SceneLoader::BuildTemplate(world, t, found);
    ToLines(found, errors);
    return go;
  }
};

}  // namespace

void SceneLoader::InstallReader() {
  // Static, so the pointer given to Install stays valid after this function returns; later calls
  // install the same object.
  static const SceneFileReader reader;
  SceneReader::Install(&reader);
}

}  // namespace rw
