#pragma once
// Runs a drive script: one command a line, against the current world, through the
// application's frame loop. Exit statuses: 0 every line ran, 1 an expectation failed (the run
// stops at once), 2 a bad line (parse error, unknown command, class, field or operation).
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "engine/drive/DriveLexer.h"
#include "platform/Log.h"
#include "platform/Reflect.h"
#include "platform/Value.h"

namespace rw {

class World;

struct DriveSetup {
  // Names the script in messages; relative scene files are relative to its folder.
  std::string scriptPath;
  // Runs one frame of the application; false when no frame ran because it has quit.
  std::function<bool()> frame;
  // echo output and failures; standard output when null.
  std::ostream* out = nullptr;
  // One frame of the given unscaled step (`dt`, `step`); without it those commands are refused.
  std::function<bool(double)> frameAt{};
  // Loads the run's first scene. Called before the first line that needs a scene, unless that
  // line is a `load`; the lines before it may only set up the run (seed, dt, windowed, screen,
  // store clear, set store, set timescale). Null when the run has started already.
  std::function<bool()> start{};
  // Told of each line that changes the run other than by input or frames, as canonical text
  // (values evaluated), after it ran: for a recording of the run.
  std::function<void(const std::string& command, const std::string& text)> observe{};
};

class Driver {
 public:
  // Captures the log from construction on, so create it before the first scene loads.
  Driver(World& world, DriveSetup setup);
  ~Driver();
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

  // Every line is lexed and its command checked before the first one runs.
  int Run(std::string_view script);
  // Reads scriptPath and runs it; 2 when it cannot be read.
  int RunFile();

  // For command handlers: a value at tokens[pos] (pos moves past it). An enumeration hint
  // lets member names stand for their values.
  struct Operand {
    Value value;
    const TypeDesc* type = nullptr;  // the path's type, when the value came from a field
    std::string path;                // the path's text, or "" for a literal
  };
  Operand Eval(const std::vector<DriveToken>& tokens, std::size_t& pos, const TypeDesc* hint = nullptr);
  // Eval, with a bad value reported as "WANTED, not TOKEN (why)".
  Operand EvalOrSay(const std::vector<DriveToken>& tokens, std::size_t& pos, const std::string& wanted);
  void RunFrames(int n);
  World& GetWorld() { return world_; }
  const std::string& ScriptDir() const { return scriptDir_; }

 private:
  struct Line {
    int number = 0;
    std::string text;
    std::vector<DriveToken> tokens;
  };
  void Execute(const Line& line);
  void Load(const Line& line);
  void Wait(const Line& line);
  void Set(const Line& line);
  void Call(const Line& line);
  void Expect(const Line& line);
  void ExpectLog(const Line& line);
  void Echo(const Line& line);
  void Seed(const Line& line);
  void Step(const Line& line);
  void Windowed(const Line& line);
  void EnsureStarted(const Line& line);
  bool FrameAtStep();
  void Observe(const std::string& command, const std::string& text) {
    if (setup_.observe) setup_.observe(command, text);
  }
  void ForgetUnreadableLines(int lineNumber);
  std::vector<std::size_t> GameLinesFrom(std::size_t from) const;
  void Report(const Line& line, const std::string& message, const std::string& expected,
              const std::string& actual);

  World& world_;
  DriveSetup setup_;
  std::ostream& out_;
  std::string scriptDir_;
  CaptureSink capture_;
  std::size_t loadMark_ = 0;   // first captured line since the last load
  std::size_t logCursor_ = 0;  // after the line the last `expect log` matched
  int lastExpectLog_ = 0;      // line number of the script's last `expect log`, 0 for none
  double step_ = 0;            // set by `dt`; 0 for the application's own step
  bool started_ = false;       // the first scene is loaded or replaced by a `load`
};

}  // namespace rw
