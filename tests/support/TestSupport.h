#pragma once
// Shared by the engine tests: types registered once, a world with a log capture.
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "platform/Log.h"
#include "platform/Reflect.h"
#include "progress/RegisterGameTypes.h"

namespace rw::test {

// Registers a test-only type once (after the engine's own types, so bases resolve).
template <class T, class Fn>
void RegisterOnce(const char* name, Fn&& fill) {
  RegisterAllTypes();
  if (Registry::Get().Find(name)) return;
  auto builder = Registry::Get().Add<T>(name);
  fill(builder);
}

struct TestWorld {
  CaptureSink log;
  World world;
  explicit TestWorld(WorldOptions o = {}) : world((RegisterAllTypes(), std::move(o))) {}
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame();
  }
  std::vector<std::string> Lines() const { return log.GameLines(); }
  std::vector<std::string> Diagnostics() const {
    std::vector<std::string> out;
    for (auto& l : log.Lines())
      if (l.kind == LogKind::Engine) out.push_back(l.text);
    return out;
  }
};

}  // namespace rw::test
