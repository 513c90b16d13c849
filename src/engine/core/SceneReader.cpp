/*
 * Holds one process-wide scene reader, which stays owned by its installer, in an atomic pointer
 * that several threads may read.
 */
#include "engine/core/SceneReader.h"

#include <atomic>

#include "platform/Errors.h"

namespace rw {

namespace {
std::atomic<const SceneReader*> gReader{nullptr};
}

void SceneReader::Install(const SceneReader* reader) { gReader = reader; }

const SceneReader& SceneReader::Installed() {
  const SceneReader* r = gReader;
  if (!r) throw EngineError("no scene reader is installed (the engine's types were not registered)");
  return *r;
}

}  // namespace rw
