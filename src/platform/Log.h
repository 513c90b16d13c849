#pragma once
// The platform log. Game lines are written exactly as given; engine diagnostics carry a marker
// so that nothing can mistake them for the game's own lines.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rw {

enum class LogKind { Game, Engine };

struct LogLine {
  LogKind kind;
  std::string text;  // as written, without the engine marker
};

// Text put before an engine diagnostic when it reaches a text sink.
inline constexpr std::string_view kEngineMarker = "[engine] ";

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(const LogLine& line) = 0;
};

class Log {
 public:
  // A game line, written exactly as given.
  static void Write(std::string_view text);
  // An engine diagnostic (missing reference, bad field, ...).
  static void Diagnostic(std::string_view text);

  // Sinks are not owned; remove a sink before it dies.
  static void AddSink(LogSink* sink);
  static void RemoveSink(LogSink* sink);
};

// Writes each line to standard output (engine lines with the marker), flushed per line.
class StdoutSink final : public LogSink {
 public:
  void Write(const LogLine& line) override;
};

// Appends each line to a file; the file is opened on construction and flushed per line.
class FileSink final : public LogSink {
 public:
  explicit FileSink(const std::string& path);
  ~FileSink() override;
  FileSink(const FileSink&) = delete;
  FileSink& operator=(const FileSink&) = delete;
  bool IsOpen() const;
  void Write(const LogLine& line) override;

 private:
  struct Impl;
  Impl* impl_;
};

// Keeps every line in memory for tests and the drive language; registers itself while alive.
class CaptureSink final : public LogSink {
 public:
  CaptureSink();
  ~CaptureSink() override;
  CaptureSink(const CaptureSink&) = delete;
  CaptureSink& operator=(const CaptureSink&) = delete;
  void Write(const LogLine& line) override;
  const std::vector<LogLine>& Lines() const { return lines_; }
  // Game lines only, in order.
  std::vector<std::string> GameLines() const;
  void Clear() { lines_.clear(); }
  // Forgets the first n lines (all of them if there are fewer); the rest move to the front.
  void DropFirst(std::size_t n);

 private:
  std::vector<LogLine> lines_;
};

}  // namespace rw
