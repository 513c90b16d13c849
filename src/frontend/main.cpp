// The rotwatch executable: the command line, then the application.
#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <string>

#include "engine/app/App.h"
#include "progress/RegisterGameTypes.h"

#if defined(ROTWATCH_HAS_WINDOW) && __has_include("frontend/window/WindowBackend.h")
#include "frontend/window/WindowBackend.h"
#define ROTWATCH_WINDOW_FACTORY 1
#endif

namespace {

// CLI11's ranges let NaN through and print their double limit in full; these say what they take.
const CLI::Validator kStepSeconds(
    [](std::string& text) -> std::string {
      char* end = nullptr;
      const double v = std::strtod(text.c_str(), &end);
      if (end == text.c_str() || *end != '\0' || !std::isfinite(v) || v <= 0)
        return "takes seconds above 0 (such as 0.0166667), not " + text;
      return "";
    },
    "SECONDS");
const CLI::Validator kFrameCount(
    [](std::string& text) -> std::string {
      long long v = 0;
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
      if (error != std::errc() || end != text.data() + text.size() || v < 0)
        return "takes a count of frames, 0 or more, not " + text;
      return "";
    },
    "COUNT");

// Whether a window could be shown; a display variable that names no running server is no display.
bool HasDisplay() {
#ifdef ROTWATCH_WINDOW_FACTORY
  return rw::DisplayAnswers();
#else
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* value = std::getenv(name); value != nullptr && value[0] != '\0') return true;
  return false;
#endif
}

}  // namespace

int main(int argc, char** argv) {
  rw::RegisterAllTypes();

  rw::AppOptions o;
  o.assetsDir = ROTWATCH_ASSETS_DIR;
  std::uint64_t seed = 0;
  CLI::App cli{"Rotwatch: a first-person zombie shooter. With no options, the game in a window."};
  cli.add_flag("--headless", o.headless, "No window, no audio device; the log goes to standard output");
  cli.add_option("--drive", o.drive, "Run a drive script (headless unless --window), then exit")
      ->check(CLI::ExistingFile);
  auto* window = cli.add_flag("--window", o.window, "Run the drive script in a window");
  cli.add_option("--scene", o.scene, "Start from this scene instead of the first of the build order");
  cli.add_option("--store", o.store, "Settings store file (:memory: keeps nothing)");
  auto* seedOpt = cli.add_option("--seed", seed, "Seed of the random generator");
  cli.add_option("--dt", o.dt, "Fixed frame step in seconds for headless runs")->check(kStepSeconds);
  cli.add_option("--frames", o.frames, "Stop after this many frames")->check(kFrameCount);
  cli.add_option("--screenshot", o.screenshot, "Render when the run ends and write this PNG file");
  auto* record = cli.add_option("--record", o.record,
                                "Record what the player does into this drive script (F9 stops and starts)");
  cli.add_flag("--autoplay", o.autoplay,
               "The player bot plays; with --headless --scene NAME it plays that mission and exits 0 won, 1 lost");
  auto* check = cli.add_flag("--check", o.check, "Validate every scene and template, list the errors and exit");
  // The engine's own tests run fixture scenes without a drive script; players never need it.
  cli.add_flag("--fixtures", o.fixtures, "Also know the engine's test fixture types")->group("");
  cli.add_option("--assets", o.assetsDir, "Assets folder (build.json, scenes/, templates/)")
      ->check(CLI::ExistingDirectory);
  window->excludes("--headless");
  check->excludes("--drive");
  record->excludes(check);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Help and version exit 0; every other mistake on the command line is bad usage.
    int code = cli.exit(e);
    return code == 0 ? 0 : 2;
  }
  if (seedOpt->count() > 0) o.seed = seed;
  // A screenshot needs no window: with no display to show one, render offscreen as --headless does.
  if (!o.screenshot.empty() && !o.WantsHeadless() && !HasDisplay()) {
    std::cout << "no display; rendering offscreen as with --headless" << std::endl;
    o.headless = true;
    o.window = false;
  }

  rw::BackendFactory factory;
#ifdef ROTWATCH_WINDOW_FACTORY
  factory = [](const rw::AppOptions& options) { return rw::MakeWindowBackend(options); };
#endif
  return rw::RunApp(o, factory);
}
