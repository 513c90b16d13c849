#include "engine/app/App.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "engine/app/HeadlessBackend.h"
#include "engine/app/Recorder.h"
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
#include "platform/Scenes.h"

namespace rw {
namespace {

namespace fs = std::filesystem;

volatile std::sig_atomic_t gQuitSignal = 0;

extern "C" void OnQuitSignal(int) { gQuitSignal = 1; }

// SIGINT and SIGTERM end a window run as closing the window does, saving what a quit saves. A
// shell starts background jobs with SIGINT ignored, and the window library would leave it so.
// A second signal, with the handler reset, ends a run that does not get to quit.
void CatchQuitSignals() {
  struct sigaction sa {};
  sa.sa_handler = OnQuitSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESETHAND;
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
}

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

// Where F9 puts a recording when the command line named none.
std::string RecordingPath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  fs::path base = xdg && *xdg ? fs::path(xdg) : fs::path(home ? home : ".") / ".local/share";
  fs::path dir = base / "rotwatch" / "recordings";
  std::error_code ec;
  fs::create_directories(dir, ec);
  std::time_t now = std::time(nullptr);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
  fs::path file = dir / (std::string("rotwatch-") + stamp + ".drive");
  for (int n = 2; fs::exists(file, ec); ++n) file = dir / (std::string("rotwatch-") + stamp + "-" + std::to_string(n) + ".drive");
  return file.string();
}

// A later recording of the same run beside the first: FILE-2.drive, FILE-3.drive, ...
std::string NextRecordingPath(const std::string& first, int n) {
  fs::path p(first);
  std::string ext = p.extension().string();
  return (p.parent_path() / (p.stem().string() + "-" + std::to_string(n) + ext)).string();
}

// Drive lines that are no input and no frame: the ones a recording must repeat, and the ones it
// cannot (a call into the game is no part of what a player does).
bool RepeatsInReplay(const std::string& command) {
  return command == "load" || command == "store" || command == "set store" || command == "set timescale" ||
         command == "quit" || command == "seed" || command == "windowed" || command == "autoplay";
}
bool IsInputCommand(const std::string& command) {
  for (const char* c : {"tap", "touch", "key", "button", "axis", "screen", "mouse", "scroll"})
    if (command == c) return true;
  return false;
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
    CatchQuitSignals();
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

  std::unique_ptr<Recorder> recorder;
  int recordings = 0;
  EngineIo* io = world.Find<EngineIo>();
  auto startRecording = [&](const std::string& path) -> bool {
    std::string why;
    recorder = Recorder::Open(path, why);
    if (!recorder) {
      Log::Diagnostic(why);
      return false;
    }
    ++recordings;
    // Loads land at a fixed frame, as in the replay; the window's own timing would not repeat.
    world.SetDeterministic(true);
    RecordingStart start;
    start.seed = seed;
    start.step = o.dt;
    start.windowed = world.Options().hasWindow;
    if (io) {
      start.width = io->Input().ScreenWidth();
      start.height = io->Input().ScreenHeight();
    }
    start.store = db.get();
    recorder->Begin(start);
    if (io) io->Input().SetListener(recorder.get());
    return true;
  };
  auto stopRecording = [&] {
    if (!recorder) return;
    if (io) io->Input().SetListener(nullptr);
    const std::string path = recorder->Path();
    const long long frames = recorder->Frames();
    if (recorder->Close())
      Log::Diagnostic("recording written to " + path + " (" + std::to_string(frames) + " frames)");
    else
      Log::Diagnostic("the recording " + path + " could not be written whole");
    recorder.reset();
  };

  long long framesRun = 0;
  auto frameAt = [&](double forced) -> bool {
    if (!world.Running()) return false;
    backend->PollEvents();
    if (backend->WantsQuit() || gQuitSignal) world.RequestQuit();
    double delta = forced > 0 ? forced : backend->NextDelta();
    if (recorder) {
      delta = recorder->Frame(delta);
      recorder->SetMuted(true);  // what the game feeds itself happens again in the replay
    }
    world.Frame(delta);
    if (recorder) recorder->SetMuted(false);
    // The bot's key is read here, not by the window, so that a recorded run replays it headless.
    if (io && io->Input().KeyDown("F8") && Autoplay::onSwitch) Autoplay::Set(!Autoplay::On());
    backend->Present();
    ++framesRun;
    return true;
  };
  auto frame = [&]() -> bool { return frameAt(0); };

  std::string first = o.scene;
  if (first.empty() && world.Catalog().Count() > 0) first = world.Catalog().At(0)->name;
  if (!o.scene.empty() && !EndsWith(o.scene, ".json") && world.Catalog().IndexOf(o.scene) < 0)
    return Fail("no scene named \"" + o.scene + "\" in the build order");
  if (first.empty() && o.drive.empty()) return Fail("the build order has no scenes");
  auto loadFirst = [&]() -> bool {
    if (first.empty()) return true;
    if (recorder) recorder->Line("load " + Recorder::Quote(first));
    return world.LoadNow(first);
  };

  if (!o.record.empty() && !startRecording(o.record)) return Fail("cannot write the recording " + o.record);

  std::unique_ptr<Driver> driver;
  if (!o.drive.empty()) {
    DriveSetup setup{o.drive, frame, nullptr};
    setup.frameAt = frameAt;
    setup.start = loadFirst;
    setup.observe = [&](const std::string& command, const std::string& text) {
      // Input reaches the recorder as it is fed; frames as they run.
      if (!recorder || IsInputCommand(command) || command == "dt" || command == "step") return;
      if (RepeatsInReplay(command))
        recorder->Line(text);
      else
        recorder->Note("not repeated by the replay: " + text);
    };
    driver = std::make_unique<Driver>(world, std::move(setup));
  } else if (!loadFirst()) {
    return Fail("scene \"" + first + "\" has errors and was not loaded");
  }

  if (o.autoplay) {
    Autoplay::exitOnOutcome = headless && !driver;
    Autoplay::continueAfterWin = !headless && !driver;
    if (!Autoplay::onSwitch) return Fail("--autoplay: this build has no player bot");
    Autoplay::Set(true);
    if (recorder) recorder->Line("autoplay on");
  }

  int status = 0;
  if (driver) {
    status = driver->RunFile();
  } else {
    while (world.Running() && (o.frames < 0 || framesRun < o.frames)) {
      frame();
      // F9 stops a recording, or starts one from a fresh load of the scene under way, so that
      // the replay begins where the recording does.
      if (io && io->Input().KeyDown("F9") && world.Running()) {
        if (recorder) {
          stopRecording();
        } else {
          const std::string scene = world.ActiveSceneName();
          std::string path = o.record.empty() ? RecordingPath() : NextRecordingPath(o.record, recordings + 1);
          seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
          Random::Seed(seed);
          if (!scene.empty() && startRecording(path)) {
            Log::Diagnostic("recording to " + path + " from a fresh start of \"" + scene + "\"");
            recorder->Line("load " + Recorder::Quote(scene));
            world.LoadNow(scene);
          }
        }
      }
    }
  }
  stopRecording();
  // A failed script stops at once; otherwise the end of the run is the application quitting.
  if (status == 0) world.RunQuit();
  if (status == 0) status = world.exitStatus;

  if (!o.screenshot.empty() && !backend->Screenshot(o.screenshot, error)) {
    std::cerr << "rotwatch: " << error << std::endl;
    if (status == 0) status = 2;
  }
  backend->Close();
  return status;
}

}  // namespace rw
