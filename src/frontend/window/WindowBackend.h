#pragma once
// The desktop front end: an SDL window with an OpenGL 3.3 context (or, for headless
// screenshots, SDL's offscreen driver on EGL), the renderer, the audio device and the input
// mapping. Before each frame it feeds the engine's input; after it, it draws the engine's
// render frame, plays its voices and shows the picture.
//
// Focus rule: in interactive play (no drive script, no --frames, no --screenshot) the game
// stops while the window has lost the keyboard focus or is minimised: no frames run, game
// time does not advance, sounds pause, held keys and presses are let go, and the window
// shows the last picture dimmed under "Paused". It goes on when the window is back and has
// the focus; the click that gives it the focus reaches the game.
//
// Keys of the front end itself: F1 frame statistics, F3 the physics and navigation debug
// view, F12 a screenshot (to $XDG_DATA_HOME/rotwatch/screenshots/), F11 or Alt+Enter
// fullscreen.
#include <SDL.h>

#include <memory>
#include <string>

#include "engine/app/App.h"
#include "engine/core/World.h"
#include "frontend/window/FrameStats.h"
#include "frontend/window/InputMapper.h"
#include "platform/Log.h"

namespace rw {

class AudioDevice;
class Batch2D;
class DebugView;
class EngineIo;
class InputState;
class FontLibrary;
class GuiPainter;
class OffscreenTarget;
class OverlayPainter;
class RenderDataAdapter;
class SceneRenderer;
class TextureCache;
class UiPainter;

class WindowBackend final : public Backend {
 public:
  explicit WindowBackend(const AppOptions& options);
  ~WindowBackend() override;
  WindowBackend(const WindowBackend&) = delete;
  WindowBackend& operator=(const WindowBackend&) = delete;

  // Backend
  bool Open(World& world, std::string& error) override;
  double NextDelta() override;
  void PollEvents() override;
  bool WantsQuit() const override { return quit_; }
  void Present() override;
  bool Screenshot(const std::string& png, std::string& error) override;
  void Close() override;

  bool Offscreen() const { return offscreen_; }
  const FrameStats& Stats() const { return stats_; }

 private:
  void HandleWindowEvent(const SDL_WindowEvent& e);
  void UpdateDrawableSize();
  void SetPaused(bool paused);
  void WaitWhilePaused();
  void ShowPausedFrame();
  void SaveScreenshotNow();
  void DrawFrame();
  InputState& Input();

  AppOptions options_;
  bool offscreen_ = false;
  bool interactive_ = false;
  World* world_ = nullptr;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool sdlVideo_ = false;
  int drawableWidth_ = 1280, drawableHeight_ = 720;
  int windowWidth_ = 1280, windowHeight_ = 720;

  std::unique_ptr<OffscreenTarget> target_;
  std::unique_ptr<SceneRenderer> scene_;
  std::unique_ptr<TextureCache> textures_;
  std::unique_ptr<RenderDataAdapter> renderData_;
  std::unique_ptr<Batch2D> batch_;
  std::unique_ptr<FontLibrary> fonts_;
  std::unique_ptr<UiPainter> ui_;
  std::unique_ptr<GuiPainter> gui_;
  std::unique_ptr<OverlayPainter> overlay_;
  std::unique_ptr<DebugView> debug_;
  std::unique_ptr<AudioDevice> audio_;
  EngineIo* io_ = nullptr;  // the world's, installed when the run made none
  InputMapper mapper_;

  FrameStats stats_;
  bool showStats_ = false;
  bool showDebug_ = false;
  bool screenshotWanted_ = false;
  bool drewFrame_ = false;
  bool quit_ = false;
  bool paused_ = false;
  bool focused_ = true;  // until the window says otherwise
  bool minimized_ = false;
  bool fullscreen_ = false;
  bool vsync_ = false;
  std::uint64_t lastTick_ = 0;
  double lastDelta_ = 0;
  bool padInstalled_ = false;  // the last frame's step, for the pad's pointer
  std::uint64_t presentTick_ = 0;

  StdoutSink sink_;
  bool sinkAdded_ = false;
};

// What main() plugs in: a window, or an offscreen renderer when the run is headless.
std::unique_ptr<Backend> MakeWindowBackend(const AppOptions& options);

// Whether a display answers, so that a window can be shown: a DISPLAY or WAYLAND_DISPLAY that
// names no running server does not. When one answers, SDL's video stays open for the window.
bool DisplayAnswers();

}  // namespace rw
