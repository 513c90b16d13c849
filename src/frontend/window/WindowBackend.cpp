#include "frontend/window/WindowBackend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/io/EngineIo.h"
#include "frontend/window/AudioDevice.h"
#include "frontend/window/Batch2D.h"
#include "frontend/window/DebugView.h"
#include "frontend/window/FontLibrary.h"
#include "frontend/window/GuiPainter.h"
#include "frontend/window/OffscreenTarget.h"
#include "frontend/window/OverlayPainter.h"
#include "frontend/window/PngWriter.h"
#include "frontend/window/RenderDataAdapter.h"
#include "frontend/window/SceneRenderer.h"
#include "frontend/window/TextureCache.h"
#include "frontend/window/UiPainter.h"
#include "frontend/window/VirtualPad.h"
#include "platform/Scenes.h"
#include "platform/Time.h"

namespace rw {
namespace {

constexpr int kDefaultWidth = 1280;
constexpr int kDefaultHeight = 720;
// Without vsync and without a target rate the loop still yields the CPU past this rate.
constexpr int kMaxUncappedRate = 240;
constexpr const char* kStatsKey = "F1";
constexpr const char* kDebugKey = "F3";
constexpr const char* kScreenshotKey = "F12";

double Seconds(std::uint64_t ticks) { return static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency()); }

std::string ScreenshotPath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  std::filesystem::path base = xdg && *xdg ? std::filesystem::path(xdg) : std::filesystem::path(home ? home : ".") / ".local/share";
  std::time_t now = std::time(nullptr);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
  std::filesystem::path dir = base / "rotwatch" / "screenshots";
  std::filesystem::path file = dir / (std::string("rotwatch-") + stamp + ".png");
  for (int n = 2; std::filesystem::exists(file); ++n) file = dir / (std::string("rotwatch-") + stamp + "-" + std::to_string(n) + ".png");
  return file.string();
}

// SDL takes a driver that shows nothing when no display answers.
bool ShowsWindows(const char* driver) {
  return driver && std::string_view(driver) != "offscreen" && std::string_view(driver) != "dummy";
}

// The display variables as set, for messages.
std::string DisplayVariables() {
  std::string out;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (!out.empty()) out += ", ";
    out += name;
    if (value && *value) {
      out += '=';
      out += value;
    } else {
      out += " unset";
    }
  }
  return out;
}

// Read when SDL starts, so set before it does.
void SetStartHints() {
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // the application quits on signals itself
}

}  // namespace

std::unique_ptr<Backend> MakeWindowBackend(const AppOptions& options) { return std::make_unique<WindowBackend>(options); }

bool DisplayAnswers() {
  bool any = false;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* value = std::getenv(name); value && *value) any = true;
  if (!any) return false;
  SetStartHints();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  if (ShowsWindows(SDL_GetCurrentVideoDriver())) {
    // Kept open for the window: an X server resets when its last client leaves, and a second
    // connection made during that reset is refused.
    return true;
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_Quit();
  return false;
}

WindowBackend::WindowBackend(const AppOptions& options) : options_(options) {
  offscreen_ = options.WantsHeadless();
  interactive_ = !offscreen_ && options.drive.empty() && options.frames < 0 && options.screenshot.empty();
  // Start-up diagnostics (store, assets) should reach the terminal, as they do headless.
  Log::AddSink(&sink_);
  sinkAdded_ = true;
}

WindowBackend::~WindowBackend() { Close(); }

bool WindowBackend::Open(World& world, std::string& error) {
  world_ = &world;
  if (offscreen_) {
    // No display is needed: SDL's offscreen driver draws through EGL, on Mesa's software
    // rasteriser when there is no GPU.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  }
  SetStartHints();
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot open a window: ") + SDL_GetError() +
            (offscreen_ ? "" : " (is there a display? rotwatch --headless runs without one)");
    return false;
  }
  sdlVideo_ = true;
  // Pads are optional: without the subsystem the game still plays by mouse, keys and touch.
  if (!offscreen_) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  // With no display SDL falls back to drivers that show nothing; a window nobody can see
  // would run forever.
  if (!offscreen_ && !ShowsWindows(SDL_GetCurrentVideoDriver())) {
    error = "cannot open a window: no display answered (" + DisplayVariables() + "); rotwatch --headless runs without one";
    return false;
  }

  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // frames are drawn offscreen, with their own depth
  Uint32 flags = SDL_WINDOW_OPENGL | (offscreen_ ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  window_ = SDL_CreateWindow("Rotwatch", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kDefaultWidth, kDefaultHeight, flags);
  if (!window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    error = std::string("cannot make an OpenGL 3.3 context: ") + SDL_GetError();
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  if (!offscreen_) vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
  SDL_SetWindowMinimumSize(window_, 320, 180);

  try {
    target_ = std::make_unique<OffscreenTarget>();
    scene_ = std::make_unique<SceneRenderer>();
    textures_ = std::make_unique<TextureCache>();
    renderData_ = std::make_unique<RenderDataAdapter>(*scene_, *textures_);
    batch_ = std::make_unique<Batch2D>();
    fonts_ = std::make_unique<FontLibrary>();
    fonts_->Face("DejaVu Sans", false);  // fail now, with the reason, rather than mid-game
    ui_ = std::make_unique<UiPainter>(*batch_, *fonts_, *textures_);
    gui_ = std::make_unique<GuiPainter>(*batch_, *fonts_, *textures_);
    overlay_ = std::make_unique<OverlayPainter>(*batch_, *fonts_);
    debug_ = std::make_unique<DebugView>(*scene_);
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  UpdateDrawableSize();
  if (!target_->Resize(drawableWidth_, drawableHeight_)) {
    error = "cannot make the offscreen framebuffer";
    return false;
  }

  // Headless runs make no sound; a machine without an audio device plays silently.
  if (!offscreen_) {
    std::string audioError;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
      audio_ = std::make_unique<AudioDevice>();
      if (!audio_->Open(audioError)) {
        Log::Diagnostic("no sound: " + audioError);
        audio_.reset();
      }
    } else {
      Log::Diagnostic(std::string("no sound: ") + SDL_GetError());
    }
  }

  io_ = &world.Install<EngineIo>();
  // A script's pad is a virtual controller, heard through the same events as a real one.
  if (!offscreen_ && !options_.drive.empty() && SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
    SetDrivePad(std::make_unique<VirtualPad>());
    padInstalled_ = true;
  }
  UpdateDrawableSize();
  lastTick_ = presentTick_ = SDL_GetPerformanceCounter();
  return true;
}

void WindowBackend::UpdateDrawableSize() {
  SDL_GetWindowSize(window_, &windowWidth_, &windowHeight_);
  SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
  if (drawableWidth_ <= 0 || drawableHeight_ <= 0) {
    drawableWidth_ = std::max(1, windowWidth_);
    drawableHeight_ = std::max(1, windowHeight_);
  }
  float ratio = windowWidth_ > 0 ? static_cast<float>(drawableWidth_) / static_cast<float>(windowWidth_) : 1.0f;
  mapper_.SetMetrics(ratio, drawableHeight_);
  Input().SetScreenSize(drawableWidth_, drawableHeight_);
}

InputState& WindowBackend::Input() { return io_ ? io_->Input() : InputState::Current(); }

double WindowBackend::NextDelta() {
  if (offscreen_) return options_.dt;
  std::uint64_t now = SDL_GetPerformanceCounter();
  int target = Time::TargetFrameRate();
  int rate = target > 0 ? target : (vsync_ ? 0 : kMaxUncappedRate);
  if (rate > 0) {
    double wait = 1.0 / rate - Seconds(now - lastTick_);
    if (wait > 0.002) SDL_Delay(static_cast<Uint32>((wait - 0.001) * 1000));
    while (Seconds(SDL_GetPerformanceCounter() - lastTick_) < 1.0 / rate) {
    }
    now = SDL_GetPerformanceCounter();
  }
  double delta = Seconds(now - lastTick_);
  lastTick_ = now;
  lastDelta_ = std::clamp(delta, 0.0, 1.0);
  return lastDelta_;
}

void WindowBackend::SetPaused(bool paused) {
  if (!interactive_ || paused == paused_) return;
  paused_ = paused;
  if (audio_) audio_->SetPaused(paused);
  if (paused) mapper_.ReleaseAll(Input());
}

void WindowBackend::HandleWindowEvent(const SDL_WindowEvent& e) {
  switch (e.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
      UpdateDrawableSize();
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      focused_ = false;
      SetPaused(true);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      focused_ = true;
      SetPaused(minimized_);
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      minimized_ = true;
      SetPaused(true);
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      minimized_ = false;
      SetPaused(!focused_);
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      if (paused_) ShowPausedFrame();
      break;
    default:
      break;
  }
}

void WindowBackend::PollEvents() {
  if (!window_) return;
  InputState& input = Input();
  if (offscreen_ && input.ScreenWidth() > 0 && input.ScreenHeight() > 0) {
    // No one sees an offscreen picture: it takes the size a drive script's `screen W H` set,
    // so a screenshot shows the game at that size.
    drawableWidth_ = input.ScreenWidth();
    drawableHeight_ = input.ScreenHeight();
    mapper_.SetMetrics(1, drawableHeight_);
  } else if (input.ScreenWidth() != drawableWidth_ || input.ScreenHeight() != drawableHeight_) {
    // The engine's screen is the drawable, whatever changed it.
    input.SetScreenSize(drawableWidth_, drawableHeight_);
  }
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) {
      quit_ = true;
      continue;
    }
    if (e.type == SDL_WINDOWEVENT) {
      HandleWindowEvent(e.window);
      continue;
    }
    // A scripted run takes its input from the script alone (its pad included).
    if (!options_.drive.empty() && !VirtualPad::IsScripted(e)) continue;
    if (mapper_.Handle(e, input) == InputMapper::Action::ToggleFullscreen) {
      fullscreen_ = !fullscreen_;
      SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
      UpdateDrawableSize();
    }
  }
  if (paused_) WaitWhilePaused();
  mapper_.ApplyCursor(input, offscreen_ ? nullptr : window_);
  // By the step the last frame took, which a script may have fixed: the pointer then keeps
  // pace with game time however slow the window's frames are.
  mapper_.MovePadPointer(Time::UnscaledDelta(), input, offscreen_ ? nullptr : window_);
}

void WindowBackend::WaitWhilePaused() {
  ShowPausedFrame();
  SDL_Event e;
  while (paused_ && !quit_ && SDL_WaitEvent(&e)) {
    if (e.type == SDL_QUIT) quit_ = true;
    if (e.type == SDL_WINDOWEVENT) HandleWindowEvent(e.window);
  }
  // The time away is not game time.
  lastTick_ = SDL_GetPerformanceCounter();
}

void WindowBackend::ShowPausedFrame() {
  if (!drewFrame_ || offscreen_) return;
  target_->BlitToWindow(drawableWidth_, drawableHeight_);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, drawableWidth_, drawableHeight_);
  batch_->Begin(drawableWidth_, drawableHeight_, nullptr);
  overlay_->DrawPaused(drawableWidth_, drawableHeight_);
  batch_->End();
  SDL_GL_SwapWindow(window_);
}

void WindowBackend::DrawFrame() {
  EngineIo* io = io_;
  if (!io || !target_->Resize(drawableWidth_, drawableHeight_)) return;
  // The front end's keys are read from the engine's input, so that a drive script can press
  // them as a player would.
  const InputState& keys = io->Input();
  if (keys.KeyDown(kStatsKey)) showStats_ = !showStats_;
  if (keys.KeyDown(kDebugKey)) showDebug_ = !showDebug_;
  if (keys.KeyDown(kScreenshotKey)) screenshotWanted_ = true;
  const RenderFrame& frame = io->Frame();
  auto started = std::chrono::steady_clock::now();
  stats_.BeginFrame();
  target_->BindForDrawing();
  glFrontFace(GL_CW);  // the view mirrors the engine's left-handed world
  renderData_->Draw(frame, drawableWidth_, drawableHeight_, stats_);
  SceneView mainView;
  if (showDebug_ && renderData_->LastMainView(mainView)) debug_->Draw(mainView, stats_);

  // The 2D layers use the engine's screen; a window resized since then stretches them.
  glViewport(0, 0, drawableWidth_, drawableHeight_);
  int w = frame.width > 0 ? frame.width : drawableWidth_, h = frame.height > 0 ? frame.height : drawableHeight_;
  batch_->Begin(w, h, &stats_);
  ui_->Draw(frame, stats_);
  gui_->Draw(frame.gui, stats_);
  // Where a pad's A will press: a light frame inside a dark one, seen on any background.
  if (keys.padFocusShown && keys.padFocusRect.width > 0) {
    const Rect& r = keys.padFocusRect;
    const float line = std::max(2.0f, 3.0f * static_cast<float>(h) / 720.0f);
    batch_->Frame({r.x - 2 * line, r.y - 2 * line, r.width + 4 * line, r.height + 4 * line}, line, {0.05f, 0.05f, 0.05f, 0.9f});
    batch_->Frame({r.x - line, r.y - line, r.width + 2 * line, r.height + 2 * line}, line, {1.0f, 0.85f, 0.2f, 1.0f});
  }
  if (showDebug_) overlay_->DrawDebugLegend(w, h);
  if (showStats_) overlay_->DrawStats(stats_, w, h);
  batch_->End();
  stats_.renderCpuMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  drewFrame_ = true;
}

void WindowBackend::Present() {
  if (!window_) return;
  DrawFrame();
  if (audio_)
    if (io_) audio_->Sync(io_->Audio().Voices());
  std::uint64_t now = SDL_GetPerformanceCounter();
  double ms = Seconds(now - presentTick_) * 1000;
  presentTick_ = now;
  stats_.frameMs = stats_.frameMs == 0 ? ms : stats_.frameMs * 0.9 + ms * 0.1;
  if (screenshotWanted_) {
    screenshotWanted_ = false;
    SaveScreenshotNow();
  }
  if (offscreen_ || !drewFrame_) return;
  target_->BlitToWindow(drawableWidth_, drawableHeight_);
  SDL_GL_SwapWindow(window_);
}

void WindowBackend::SaveScreenshotNow() {
  std::string path = ScreenshotPath(), error;
  if (Screenshot(path, error))
    Log::Diagnostic("screenshot written to " + path);
  else
    Log::Diagnostic(error);
}

bool WindowBackend::Screenshot(const std::string& png, std::string& error) {
  if (!window_ || !drewFrame_) {
    error = "cannot write " + png + ": no frame was drawn (give --frames 1 or more)";
    return false;
  }
  target_->BindForReading();
  bool ok = PngWriter::WriteFramebuffer(png, target_->Width(), target_->Height(), error);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return ok;
}

void WindowBackend::Close() {
  io_ = nullptr;  // the world's; it goes with the world
  world_ = nullptr;
  if (audio_) {
    audio_->Close();
    audio_.reset();
  }
  if (context_) {
    // GL objects go while their context is current.
    debug_.reset();
    overlay_.reset();
    gui_.reset();
    ui_.reset();
    fonts_.reset();
    batch_.reset();
    renderData_.reset();
    textures_.reset();
    scene_.reset();
    target_.reset();
    SDL_GL_DeleteContext(context_);
    context_ = nullptr;
  }
  if (window_) {
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
  if (padInstalled_) {
    SetDrivePad(nullptr);  // its virtual device goes before SDL does
    padInstalled_ = false;
  }
  if (sdlVideo_) {
    SDL_Quit();
    sdlVideo_ = false;
  }
  if (sinkAdded_) {
    Log::RemoveSink(&sink_);
    sinkAdded_ = false;
  }
}

}  // namespace rw
