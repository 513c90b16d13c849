// Any bytes as a shared template file: parse it, build one instance into a fresh world, throw
// it away. The other shared templates stay loaded so that nested "$Name" references resolve.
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
  if (auto t = rw::SceneLoader::ParseTemplate("Fuzzed.json", "Fuzzed", text, errors)) {
    if (rw::GameObject* go = rw::SceneLoader::BuildTemplate(world, *t, errors)) world.Discard({go});
  }
  // Messages quote pieces of the input; making them must hold up too.
  for (const rw::LoadError& e : errors) e.ToString();
  return 0;
}
