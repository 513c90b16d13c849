#pragma once
// The application: options from the command line, the backend that a front end plugs in, and
// the run loop that ties the world, the store, the scenes and a drive script together.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace rw {

class World;

struct AppOptions {
  bool headless = false;
  bool window = false;       // a drive script in a window
  std::string drive;         // drive script path; implies headless unless window
  std::string scene;         // first scene; "" for the first of the build order
  std::string store;         // "" for DefaultStorePath(); ":memory:" keeps nothing
  std::optional<std::uint64_t> seed;
  double dt = 1.0 / 60.0;    // fixed unscaled step of headless frames
  long long frames = -1;     // stop after this many frames; -1 for no limit
  std::string screenshot;    // PNG written when the run ends
  std::string record;        // drive script the run is recorded into (F9 stops and starts)
  bool check = false;
  bool autoplay = false;     // the player bot plays; headless, the mission's end ends the run
  bool fixtures = false;     // also know the engine's test fixture types (for its own tests)
  std::string assetsDir;

  // Headless after the flags have been read: --headless, or --drive without --window.
  bool WantsHeadless() const { return headless || (!drive.empty() && !window); }
};

// The seam between the engine and a front end: frame timing, events, presentation.
class Backend {
 public:
  virtual ~Backend() = default;
  // Called once the world exists; may add itself to the world as an EngineSystem.
  virtual bool Open(World& world, std::string& error) = 0;
  // Unscaled seconds for the next frame.
  virtual double NextDelta() = 0;
  // Feeds input to the world; may ask to quit.
  virtual void PollEvents() = 0;
  virtual bool WantsQuit() const = 0;
  // After the frame's render step (the world calls systems' Render at step 10).
  virtual void Present() = 0;
  // Whether Screenshot can work at all, asked before the run starts.
  virtual bool CanScreenshot() const { return true; }
  virtual bool Screenshot(const std::string& png, std::string& error) = 0;
  virtual void Close() = 0;
};

// Empty when no front end is built. It is asked for a window, and for an offscreen renderer
// when a headless run wants a screenshot (options.WantsHeadless() tells which); it returns
// nullptr when it cannot provide one.
using BackendFactory = std::function<std::unique_ptr<Backend>(const AppOptions&)>;

// Runs the application; returns the exit status (0 success, 1 a drive expectation failed,
// 2 bad usage, assets or script). Writes its messages to standard output and error.
int RunApp(const AppOptions& options, const BackendFactory& window);

}  // namespace rw
