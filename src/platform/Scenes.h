#pragma once
// Scene loading. Every load replaces every open scene; objects marked to survive stay.
// Immediate loads take effect before the next frame, so the rest of this frame still runs.
// A background load keeps the current scene running until the new one is ready.
#include <functional>
#include <string>
#include <string_view>

namespace rw {

class Scenes {
 public:
  static void Load(std::string_view name);
  static void Load(int buildIndex);
  static void LoadInBackground(std::string_view name);
  // Name and build-order position of the active scene (-1 for a scene not in the build order).
  static const std::string& ActiveName();
  static int ActiveIndex();
  static int Count();
  // Name of the scene at a build position, or "" when there is none.
  static std::string NameAt(int buildIndex);
  static bool IsLoading();
};

class Application {
 public:
  // Ends the run after this frame; on-quit hooks run first.
  static void Quit();
  static bool IsQuitting();
  // Whether a real window shows the game (false headless).
  static bool HasWindow();
  // The run's exit status once it ends (0 unless set; a failed drive script's status wins).
  static void SetExitStatus(int status);
  static int ExitStatus();
};

// The player bot's switch. The command line, the drive language and the window's key turn it
// on and off; the game installs what plays (onSwitch runs at every change, and at every Set(true)
// so that a new scene's player gets the bot too).
class Autoplay {
 public:
  static bool On() { return on_; }
  static void Set(bool on) {
    on_ = on;
    if (onSwitch) onSwitch(on);
  }
  // Headless --autoplay: the end of the mission ends the run (won 0, lost 1).
  static inline bool exitOnOutcome = false;
  // In a window the bot goes on from a won mission to the next level, as a demo.
  static inline bool continueAfterWin = false;
  static inline std::function<void(bool)> onSwitch;

 private:
  static inline bool on_ = false;
};

}  // namespace rw
