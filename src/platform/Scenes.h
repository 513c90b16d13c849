#pragma once
// Scene loading. Every load replaces every open scene; objects marked to survive stay.
// Immediate loads take effect before the next frame, so the rest of this frame still runs.
// A background load keeps the current scene running until the new one is ready.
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
};

}  // namespace rw
