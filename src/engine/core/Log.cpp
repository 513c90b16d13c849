#include "platform/Log.h"

#include <algorithm>
#include <cstdio>

namespace rw {
namespace {

struct SinkList {
  std::vector<LogSink*> sinks;
  int writing = 0;     // nesting depth of Dispatch; removals then only clear the slot
  bool holes = false;  // a slot was cleared during a Dispatch
};

// Never destroyed, so that sinks with static storage can still remove themselves at exit.
SinkList& Sinks() {
  static SinkList* list = new SinkList;
  return *list;
}

void Dispatch(LogKind kind, std::string_view text) {
  SinkList& list = Sinks();
  if (list.sinks.empty()) return;
  const LogLine line{kind, std::string(text)};
  struct Depth {
    SinkList& list;
    explicit Depth(SinkList& l) : list(l) { ++list.writing; }
    ~Depth() {
      if (--list.writing == 0 && list.holes) {
        std::erase(list.sinks, nullptr);
        list.holes = false;
      }
    }
  } depth(list);
  // Indexing (not iterators) because a sink may add or remove sinks while it writes; sinks added
  // now see the next line, not this one.
  const std::size_t count = list.sinks.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (LogSink* sink = list.sinks[i]) sink->Write(line);
  }
}

std::string Formatted(const LogLine& line) {
  std::string out;
  out.reserve(kEngineMarker.size() + line.text.size() + 1);
  if (line.kind == LogKind::Engine) out += kEngineMarker;
  out += line.text;
  out += '\n';
  return out;
}

}  // namespace

void Log::Write(std::string_view text) { Dispatch(LogKind::Game, text); }

void Log::Diagnostic(std::string_view text) { Dispatch(LogKind::Engine, text); }

void Log::AddSink(LogSink* sink) {
  if (sink == nullptr) return;
  SinkList& list = Sinks();
  for (LogSink* s : list.sinks) {
    if (s == sink) return;  // a sink registered twice would see every line twice
  }
  list.sinks.push_back(sink);
}

void Log::RemoveSink(LogSink* sink) {
  SinkList& list = Sinks();
  for (LogSink*& s : list.sinks) {
    if (s != sink) continue;
    if (list.writing > 0) {
      s = nullptr;
      list.holes = true;
    } else {
      std::erase(list.sinks, sink);
    }
    return;
  }
}

void StdoutSink::Write(const LogLine& line) {
  // One fwrite per line so that lines from other writers to stdout never interleave mid-line.
  const std::string out = Formatted(line);
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fflush(stdout);
}

struct FileSink::Impl {
  std::FILE* file = nullptr;
};

FileSink::FileSink(const std::string& path) : impl_(new Impl) {
  impl_->file = std::fopen(path.c_str(), "a");
}

FileSink::~FileSink() {
  if (impl_->file != nullptr) std::fclose(impl_->file);
  delete impl_;
}

bool FileSink::IsOpen() const { return impl_->file != nullptr; }

void FileSink::Write(const LogLine& line) {
  if (impl_->file == nullptr) return;
  const std::string out = Formatted(line);
  std::fwrite(out.data(), 1, out.size(), impl_->file);
  std::fflush(impl_->file);
}

CaptureSink::CaptureSink() { Log::AddSink(this); }

CaptureSink::~CaptureSink() { Log::RemoveSink(this); }

void CaptureSink::Write(const LogLine& line) { lines_.push_back(line); }

void CaptureSink::DropFirst(std::size_t n) {
  lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(std::min(n, lines_.size())));
}

std::vector<std::string> CaptureSink::GameLines() const {
  std::vector<std::string> out;
  for (const LogLine& line : lines_) {
    if (line.kind == LogKind::Game) out.push_back(line.text);
  }
  return out;
}

}  // namespace rw
