#pragma once
// No window, no audio device, no renderer: fixed frame steps, and the platform log on
// standard output for as long as the backend lives.
#include "engine/app/App.h"
#include "platform/Log.h"

namespace rw {

class HeadlessBackend final : public Backend {
 public:
  explicit HeadlessBackend(double dt);
  ~HeadlessBackend() override;
  HeadlessBackend(const HeadlessBackend&) = delete;
  HeadlessBackend& operator=(const HeadlessBackend&) = delete;

  bool Open(World& world, std::string& error) override;
  double NextDelta() override { return dt_; }
  void PollEvents() override {}
  bool WantsQuit() const override { return false; }
  void Present() override {}
  bool CanScreenshot() const override { return false; }
  bool Screenshot(const std::string& png, std::string& error) override;
  void Close() override;

 private:
  double dt_;
  StdoutSink sink_;
  bool sinkAdded_ = false;
};

}  // namespace rw
