#include "engine/app/App.h"

#include <chrono>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "engine/app/HeadlessBackend.h"
#include "engine/core/World.h"
#include "engine/drive/DriveFixtures.h"
#include "engine/drive/Driver.h"
#include "engine/io/AssetFiles.h"
#include "engine/io/EngineIo.h"
#include "engine/physics/PhysicsRuntime.h"
#include "engine/scene/SceneLoader.h"
#include "engine/store/SettingsDb.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace rw {
namespace {

namespace fs = std::filesystem;

bool EndsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

int Fail(const std::string& message) {
  std::cerr << "rotwatch: " << message << std::endl;
  return 2;
}

int RunCheck(const AppOptions& o) {
  if (o.fixtures) RegisterDriveLanguage(Registry::Get());
  World world(WorldOptions{o.assetsDir, o.dt, true, false});
  AssetFiles::SetDir(o.assetsDir);  // sound, texture and font names are checked against its files
  // CheckAll reports the build order's and the templates' own problems beside the scenes'.
  world.Catalog().Load(o.assetsDir);
  std::vector<LoadError> ignored;
  SceneLoader::LoadSharedTemplates((fs::path(o.assetsDir) / "templates").string(), ignored);
  std::vector<LoadError> errors = SceneLoader::CheckAll(world);
  for (const LoadError& e : errors) std::cout << e.ToString() << "\n";
  int scenes = world.Catalog().Count();
  if (errors.empty())
    std::cout << "check: " << o.assetsDir << ": " << scenes << (scenes == 1 ? " scene" : " scenes")
              << " and the templates are valid" << std::endl;
  else
    std::cout << "check: " << o.assetsDir << ": " << errors.size() << (errors.size() == 1 ? " error" : " errors")
              << std::endl;
  return errors.empty() ? 0 : 2;
}

// Detaches the store after the world (whose on-destroy hooks may still write) has gone.
struct ActiveStoreScope {
  explicit ActiveStoreScope(SettingsDb* db) { SetActiveStore(db); }
  ~ActiveStoreScope() { SetActiveStore(nullptr); }
  ActiveStoreScope(const ActiveStoreScope&) = delete;
  ActiveStoreScope& operator=(const ActiveStoreScope&) = delete;
};

}  // namespace

int RunApp(const AppOptions& o, const BackendFactory& window) {
  std::error_code ec;
  if (o.drive.empty() && !fs::is_directory(o.assetsDir, ec)) return Fail("no assets folder " + o.assetsDir);
  if (o.check) return RunCheck(o);

  bool headless = o.WantsHeadless();
  if (!headless && !window) {
    std::cout << "no window front end in this build; running headless" << std::endl;
    headless = true;
  }
  std::unique_ptr<Backend> backend;
  if (!headless) {
    backend = window(o);
    if (!backend) return Fail("cannot open the window front end");
  } else if (!o.screenshot.empty() && window) {
    backend = window(o);  // offscreen, when the front end can
  }
  if (!backend) backend = std::make_unique<HeadlessBackend>(o.dt);
  if (!o.screenshot.empty() && !backend->CanScreenshot())
    return Fail("--screenshot needs a renderer, and this run has none (no desktop front end in this build)");

  std::unique_ptr<SettingsDb> db;
  try {
    db = SettingsDb::Open(o.store.empty() ? DefaultStorePath() : o.store);
  } catch (const std::exception& e) {
    return Fail(std::string("settings store: ") + e.what());
  }
  ActiveStoreScope storeScope(db.get());

  std::uint64_t seed = o.seed ? *o.seed
                       : headless
                           ? 0
                           : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  Random::Seed(seed);
  if (!o.drive.empty() || o.fixtures) RegisterDriveLanguage(Registry::Get());

  World world(WorldOptions{o.assetsDir, o.dt, headless, !headless});
  // The world owns its systems and destroys them, physics first, before its scene.
  world.Install<EngineIo>();
  // A scene switch is a pause in the game's writes: the store folds its log in then.
  world.betweenScenes = [] {
    if (SettingsDb* store = ActiveStore()) store->Checkpoint();
  };
  PhysicsRuntime physics(world);
  std::string catalogProblems = world.Catalog().Load(o.assetsDir);
  if (!catalogProblems.empty()) {
    // A drive script over fixture files needs no build order; anything else does.
    if (o.drive.empty()) {
      std::cerr << catalogProblems;
      return Fail("the build order cannot be read");
    }
    std::istringstream lines(catalogProblems);
    for (std::string line; std::getline(lines, line);) Log::Diagnostic(line);
  }
  std::vector<LoadError> templateErrors;
  SceneLoader::LoadSharedTemplates((fs::path(o.assetsDir) / "templates").string(), templateErrors);
  for (const LoadError& e : templateErrors) Log::Diagnostic(e.ToString());

  std::string error;
  if (!backend->Open(world, error)) return Fail(error.empty() ? "the front end did not open" : error);

  long long framesRun = 0;
  auto frame = [&]() -> bool {
    if (!world.Running()) return false;
    backend->PollEvents();
    if (backend->WantsQuit()) world.RequestQuit();
    world.Frame(backend->NextDelta());
    backend->Present();
    ++framesRun;
    return true;
  };

  std::unique_ptr<Driver> driver;
  if (!o.drive.empty()) {
    driver = std::make_unique<Driver>(world, DriveSetup{o.drive, frame, nullptr});
  }

  std::string first = o.scene;
  if (first.empty() && world.Catalog().Count() > 0) first = world.Catalog().At(0)->name;
  if (!o.scene.empty() && !EndsWith(o.scene, ".json") && world.Catalog().IndexOf(o.scene) < 0)
    return Fail("no scene named \"" + o.scene + "\" in the build order");
  if (first.empty() && !driver) return Fail("the build order has no scenes");
  if (!first.empty() && !world.LoadNow(first)) return Fail("scene \"" + first + "\" has errors and was not loaded");

  int status = 0;
  if (driver) {
    status = driver->RunFile();
  } else {
    while (world.Running() && (o.frames < 0 || framesRun < o.frames)) frame();
  }
  // A failed script stops at once; otherwise the end of the run is the application quitting.
  if (status == 0) world.RunQuit();

  if (!o.screenshot.empty() && !backend->Screenshot(o.screenshot, error)) {
    std::cerr << "rotwatch: " << error << std::endl;
    if (status == 0) status = 2;
  }
  backend->Close();
  return status;
}

}  // namespace rw
