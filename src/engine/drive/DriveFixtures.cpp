/*
 * Supplies a test behaviour that logs its lifecycle moments and can start delayed calls, scene
 * loads and timed waits, and registers it along with the drive commands. Registration binds its
 * fields and operations to names, and the field values decide what OnStart sets going. A scene
 * given as a .json file is resolved against one shared folder, which has to be set before the load
 * is requested.
 */
#include "engine/drive/DriveFixtures.h"

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/drive/IoDriveCommands.h"
#include "engine/drive/IoFixtures.h"
#include "engine/drive/PhysicsDriveCommands.h"
#include "platform/Log.h"
#include "platform/Routine.h"
#include "platform/Scenes.h"
#include "platform/Time.h"

namespace rw {
namespace {

std::string& FixtureFolder() {
  static std::string folder = ".";
  return folder;
}

// The size test keeps the subtraction from wrapping and needs a stem: "a.json" (6 characters) is a
// file, while ".json" (5) is taken as a scene name.
bool IsSceneFile(const std::string& s) { return s.size() > 5 && s.compare(s.size() - 5, 5, ".json") == 0; }

// Absolute paths ignore the folder. The cleanup is purely textual and never touches the disk: with
// folder "tests", "../a.json" becomes "a.json".
std::string ResolveFile(const std::string& file) {
  std::filesystem::path p(file);
  if (p.is_relative()) p = std::filesystem::path(FixtureFolder()) / p;
  return p.lexically_normal().string();
}

// Logs its moments as "<label> <moment>" and offers the engine's scheduling and scene
// operations to scripts and scene files.
class FixtureLogger : public Behaviour {
 public:
  std::string label = "logger";
  bool logFrames = false;  // also the frame and late-step moments
  std::string loadOnStart;
  std::string backgroundLoadOnStart;
  std::string callOnStart;
  float callDelay = 0;
  Ref<GameObject> target;
  List<int> numbers;
  Vec3 offset{0, 0, 0};

  int frames = 0;
  int pings = 0;
  // Stays -1 until the first Ping.
  int lastPingFrame = -1;
  // Shared by all loggers and never reset here, so it keeps counting across scene loads while
  // pings starts at 0 in each new instance.
  static inline int totalPings = 0;

  void OnCreate() override { Moment("create"); }
  void OnEnable() override { Moment("enable"); }
  void OnDisable() override { Moment("disable"); }
  void OnDestroy() override { Moment("destroy"); }
  void OnQuit() override { Moment("quit"); }
  void OnStart() override {
    Moment("start");
    // An empty field skips its step. A file load is only queued for the start of the next frame,
    // so this object still finishes the current one.
    if (!callOnStart.empty()) CallLater(callOnStart, callDelay);
    if (!loadOnStart.empty()) LoadScene(loadOnStart);
    if (!backgroundLoadOnStart.empty()) LoadInBackground(backgroundLoadOnStart);
  }
  void OnFrame() override {
    ++frames;
    if (logFrames) Moment("frame");
  }
  void OnLateStep() override {
    if (logFrames) Moment("late");
  }

  void Ping() {
    ++pings;
    ++totalPings;
    lastPingFrame = static_cast<int>(Time::FrameCount());
    Moment("ping");
  }
  void Say(std::string text) { Log::Write(text); }
  void CallLaterOp(std::string op, float seconds) { CallLater(op, seconds); }
  void SetTimeScale(float scale) { Time::SetScale(scale); }
  void LoadScene(std::string scene) {
    if (IsSceneFile(scene))
      World::Current().RequestLoadFile(ResolveFile(scene));
    else
      Scenes::Load(scene);
  }
  // A scene file joins the build order under its own name, since background loads go by name.
  void LoadInBackground(std::string scene) {
    if (IsSceneFile(scene)) {
      std::string file = ResolveFile(scene);
      std::ifstream in(file);
      // With exceptions turned off, a missing or malformed file gives a discarded value, which is
      // not an object and so ends in the diagnostic below.
      nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
      if (!doc.is_object() || !doc.contains("name") || !doc["name"].is_string()) {
        Log::Diagnostic("FixtureLogger: " + file + " is not a scene file with a name");
        return;
      }
      scene = doc["name"].get<std::string>();
      SceneCatalog& catalog = World::Current().Catalog();
      // Loading the same file again finds its name listed and adds no second entry.
      if (catalog.IndexOf(scene) < 0) catalog.Add(scene, file);
    }
    Scenes::LoadInBackground(scene);
  }
  // The coroutine outlives the call, so seconds is taken by value; a reference could dangle after
  // the first suspension.
  Routine StartRealWait(float seconds) {
    co_await WaitRealSeconds(seconds);
    Moment("real wait done");
  }
  Routine StartScaledWait(float seconds) {
    co_await WaitSeconds(seconds);
    Moment("scaled wait done");
  }

 private:
  void Moment(const char* what) { Log::Write(label + " " + what); }
};

}  // namespace

// Affects only later requests, since a path is resolved when its load is requested.
void SetDriveFixtureFolder(std::string folder) { FixtureFolder() = std::move(folder); }

void RegisterDriveFixtures(Registry& r) {
  // Makes a repeated call on the same registry harmless.
  if (r.Find("FixtureLogger")) return;
  r.Add<FixtureLogger>("FixtureLogger")
      .Field("label", &FixtureLogger::label)
      .Field("logFrames", &FixtureLogger::logFrames)
      .Field("loadOnStart", &FixtureLogger::loadOnStart)
      .Field("backgroundLoadOnStart", &FixtureLogger::backgroundLoadOnStart)
      .Field("callOnStart", &FixtureLogger::callOnStart)
      .Field("callDelay", &FixtureLogger::callDelay)
      .Field("target", &FixtureLogger::target)
      .Field("numbers", &FixtureLogger::numbers)
      .Field("offset", &FixtureLogger::offset)
      .Private("frames", &FixtureLogger::frames)
      .Private("pings", &FixtureLogger::pings)
      .Private("lastPingFrame", &FixtureLogger::lastPingFrame)
      .Static("totalPings", &FixtureLogger::totalPings)
      .Op("Ping", &FixtureLogger::Ping)
      .Op("Say", &FixtureLogger::Say)
      .Op("CallLaterOp", &FixtureLogger::CallLaterOp)
      .Op("SetTimeScale", &FixtureLogger::SetTimeScale)
      .Op("LoadScene", &FixtureLogger::LoadScene)
      .Op("LoadInBackground", &FixtureLogger::LoadInBackground)
      .Op("StartRealWait", &FixtureLogger::StartRealWait)
      .Op("StartScaledWait", &FixtureLogger::StartScaledWait);
}

void RegisterDriveLanguage(Registry& r) {
  RegisterIoDriveCommands();
  RegisterPhysicsDriveCommands();
  RegisterIoFixtures(r);
  RegisterDriveFixtures(r);
}

}  // namespace rw
