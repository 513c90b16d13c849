#pragma once
// The engine's input, user interface, GUI, animation, audio and render-data systems for one
// world, which owns it:
//   World world(options);
//   EngineIo& io = world.Install<EngineIo>();
// The front end feeds io.Input() before each frame and, after it, draws io.Frame() and plays
// io.Audio().Voices().
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/input/TapRouter.h"
#include "engine/render/RenderFrame.h"
#include "engine/ui/GuiSystem.h"
#include "engine/ui/UiPointer.h"

namespace rw {

class EngineIo final : public EngineSystem {
 public:
  static constexpr int kOrder = system_order::Io;
  ~EngineIo() override;
  EngineIo(const EngineIo&) = delete;
  EngineIo& operator=(const EngineIo&) = delete;
  // The current world's, or nullptr.
  static EngineIo* Current();

  InputState& Input() { return input_; }
  GuiSystem& Gui() { return gui_; }
  AudioSystem& Audio() { return audio_; }
  // The render data of the last finished frame.
  const RenderFrame& Frame() const { return frame_; }
  // Headless runs that never draw may skip collecting render data.
  bool collectRenderData = true;

  void OnSceneLoaded() override;
  void SampleInput() override;
  void PointerEvents() override;
  void SampleAnimation() override;
  void BeginGui() override;
  void EndGui() override;
  void Render() override;

 private:
  friend class World;
  explicit EngineIo(World& world);
  World& world_;
  InputState input_;
  GuiSystem gui_;
  AudioSystem audio_;
  UiPointer ui_;
  TapRouter taps_;
  RenderFrame frame_;
};

}  // namespace rw
