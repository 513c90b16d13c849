// Any bytes as a drive script, run against a fresh world with an in-memory store and no build
// order. The script's folder is tests/drive, so the fixture scenes that the seed scripts load
// by relative path are there to be loaded. A budget of frames per input keeps `frames` and
// `wait` with huge counts from reading as hangs: running out ends the run as quitting would.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/core/World.h"
#include "engine/drive/DriveFixtures.h"
#include "engine/drive/Driver.h"
#include "engine/store/SettingsDb.h"
#include "platform/Random.h"
#include "progress/RegisterGameTypes.h"

namespace {
constexpr int kFrameBudget = 600;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  rw::RegisterAllTypes();
  rw::RegisterDriveLanguage(rw::Registry::Get());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view script(reinterpret_cast<const char*>(data), size);
  std::unique_ptr<rw::SettingsDb> store = rw::SettingsDb::Open(":memory:");
  rw::SetActiveStore(store.get());
  rw::Random::Seed(1);
  {
    rw::World world(rw::WorldOptions{"", 1.0 / 60.0, true, false});
    int frames = 0;
    auto frameAt = [&](double step) -> bool {
      if (!world.Running() || frames >= kFrameBudget) return false;
      ++frames;
      world.Frame(step);
      return true;
    };
    std::ostringstream out;
    rw::DriveSetup setup{std::string(ROTWATCH_TEST_DIR) + "/drive/fuzz.drive", [&] { return frameAt(1.0 / 60.0); }, &out};
    setup.frameAt = frameAt;
    rw::Driver driver(world, setup);
    if (driver.Run(script) == 0) world.RunQuit();
  }
  rw::SetActiveStore(nullptr);
  return 0;
}
