#pragma once
// Records a run as a drive script that plays it again: the seed, the frame step, the screen and
// the store as they were when it began, the first scene, then every input in the order it was
// fed, each before the frame it reached, and the step of every frame. `rotwatch --drive FILE`
// replays it headless. Input fed while a frame runs comes from the game itself and is not
// written (it happens again in the replay).
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/InputState.h"

namespace rw {

class SettingsDb;

struct RecordingStart {
  std::uint64_t seed = 0;
  double step = 1.0 / 60.0;  // the step of frames the file does not give one of their own
  bool windowed = false;     // the game may hold the pointer, as in a window
  int width = 1280, height = 720;
  SettingsDb* store = nullptr;  // its keys are written as they stand; nullptr writes none
};

class Recorder final : public InputListener {
 public:
  // nullptr with error set when the file cannot be written.
  static std::unique_ptr<Recorder> Open(const std::string& path, std::string& error);
  ~Recorder() override;
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // The prelude: seed, step, window, screen and the store's keys.
  void Begin(const RecordingStart& start);
  // A drive line written as it stands (a scene load, a store write, a quit), after the frames so
  // far; `Note` writes it as a comment, for what a replay cannot repeat.
  void Line(const std::string& text);
  void Note(const std::string& text);
  // Before each frame: writes the frame and returns its step as the file gives it (rounded to
  // the microsecond, so that the replay takes exactly the same steps).
  double Frame(double delta);
  // While a frame runs, what is fed comes from the game and is not written.
  void SetMuted(bool muted) { muted_ = muted; }
  // Writes what is still held and closes the file; false when a write failed.
  bool Close();
  const std::string& Path() const { return path_; }
  long long Frames() const { return frames_; }

  void Fed(const InputFeed& feed) override;

  // The shortest text that reads back as exactly this number.
  static std::string Number(double v);
  // A drive-language text: quoted, with \" and \\.
  static std::string Quote(const std::string& s);

 private:
  explicit Recorder(std::string path);
  void Write(const std::string& line);
  void FlushFrames();

  std::string path_;
  std::ofstream out_;
  double step_ = 1.0 / 60.0;
  long long pendingFrames_ = 0;  // frames at step_ not yet written
  int openSteps_ = 0;            // deltas on the `step` line being written (0: no line open)
  long long frames_ = 0;
  bool muted_ = false;
  int width_ = -1, height_ = -1;
};

}  // namespace rw
