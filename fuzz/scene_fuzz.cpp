// Any bytes as a scene file: parse, build every object into a fresh world, throw it away. The
// project's shared templates are loaded so that "$Name" references reach real descriptions.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"
#include "progress/RegisterGameTypes.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  rw::RegisterAllTypes();
  std::vector<rw::LoadError> ignored;
  rw::SceneLoader::LoadSharedTemplates(std::string(ROTWATCH_ASSETS_DIR) + "/templates", ignored);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  rw::World world(rw::WorldOptions{ROTWATCH_ASSETS_DIR});
  std::vector<rw::LoadError> errors;
  if (auto doc = rw::SceneLoader::ParseText("fuzz.json", text, errors)) {
    std::vector<rw::GameObject*> roots;
    if (rw::SceneLoader::Build(world, *doc, roots, errors)) world.Discard(roots);
  }
  // Messages quote pieces of the input; making them must hold up too.
  for (const rw::LoadError& e : errors) e.ToString();
  return 0;
}
