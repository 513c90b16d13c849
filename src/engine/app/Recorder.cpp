/*
 * Writes a run as a drive script that can be replayed. After Open, Begin must come first, as it
 * writes the starting conditions and sets the step and screen size that later calls compare
 * against. Frame then logs time while Fed, Line and Note log what happens between frames. Frames
 * at the fixed step are counted in pendingFrames_ and others go onto an open "step" line; at most
 * one of the two is under way, and it is finished before other text so that the order of events
 * holds.
 */
#include "engine/app/Recorder.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/store/SettingsDb.h"

namespace rw {
namespace {

// Lines of a `step` line: enough to stay readable.
constexpr int kStepsPerLine = 8;

const char* PhaseName(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began: return "began";
    case TouchPhase::Moved: return "moved";
    case TouchPhase::Stationary: return "stationary";
    case TouchPhase::Ended: return "ended";
    case TouchPhase::Canceled: return "canceled";
  }
  return "moved";
}

// A float fed to the input, written so that it reads back as the same float.
std::string Float(float v) { return Recorder::Number(std::isfinite(v) ? static_cast<double>(v) : 0.0); }

// Matches "F9" and "f9".
bool IsRecorderKey(const std::string& name) {
  return name.size() == 2 && std::toupper(static_cast<unsigned char>(name[0])) == 'F' && name[1] == '9';
}

}  // namespace

// to_chars gives the shortest text that parses back to the same double, whatever the locale.
std::string Recorder::Number(double v) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  if (ec != std::errc()) return "0";
  std::string s(buf, end);
  // The drive language reads "1e-05" as a name; write such rare values out in full.
  if (s.find('e') != std::string::npos) {
    // Turns 1e-05 into 0.00001. A value too long for the buffer keeps its exponent form.
    auto [end2, ec2] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    if (ec2 == std::errc()) s.assign(buf, end2);
  }
  return s;
}

// Turns a"b into "a\"b". Line breaks pass through unchanged, so a caller must screen them out
// first, as Begin does for store keys.
std::string Recorder::Quote(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

Recorder::Recorder(std::string path) : path_(std::move(path)) {}

std::unique_ptr<Recorder> Recorder::Open(const std::string& path, std::string& error) {
  std::unique_ptr<Recorder> r(new Recorder(path));
  // Empties a file already at that path.
  r->out_.open(path, std::ios::binary | std::ios::trunc);
  if (!r->out_) {
    error = "cannot write the recording " + path;
    return nullptr;
  }
  return r;
}

// A recorder dropped without Close still writes its pending frames.
Recorder::~Recorder() { Close(); }

// Ends an open step line but does not write counted frames. Once frames have run, call FlushFrames
// first, or the line would land ahead of frames that came before it.
void Recorder::Write(const std::string& line) {
  if (openSteps_ > 0) {
    out_ << "\n";
    openSteps_ = 0;
  }
  out_ << line << "\n";
}

// A run of 120 fixed frames becomes the single line "frames 120".
void Recorder::FlushFrames() {
  if (pendingFrames_ > 0) {
    long long n = pendingFrames_;
    pendingFrames_ = 0;
    Write("frames " + std::to_string(n));
  }
}

void Recorder::Begin(const RecordingStart& s) {
  step_ = s.step;
  Write("# A recorded run of rotwatch. Replay it with: rotwatch --drive FILE");
  Write("seed " + std::to_string(s.seed));
  Write("dt " + Number(s.step));
  Write(std::string("windowed ") + (s.windowed ? "on" : "off"));
  width_ = s.width;
  height_ = s.height;
  Write("screen " + std::to_string(s.width) + " " + std::to_string(s.height));
  // The replay must start from just the entries listed below, not from whatever its own store
  // holds.
  Write("store clear");
  if (s.store) {
    for (const auto& [key, value] : s.store->Entries()) {
      bool plain = true;
      for (char c : key)
        if (static_cast<unsigned char>(c) < 0x20) plain = false;
      // A key with a line break cannot be written on one line; say so rather than drop it silently.
      if (plain)
        Write("set store " + Quote(key) + " " + std::to_string(value));
      else
        Write("# a store key with a control character was left out");
    }
  }
  out_.flush();
}

void Recorder::Line(const std::string& text) {
  FlushFrames();
  Write(text);
  out_.flush();
}

void Recorder::Note(const std::string& text) {
  FlushFrames();
  std::string one;
  // A line break in the text would otherwise end the comment and leave the rest to be read as a
  // command.
  for (char c : text) one += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
  Write("# " + one);
}

// Returns the step the caller must run the frame with, which may differ from delta.
double Recorder::Frame(double delta) {
  ++frames_;
  if (!std::isfinite(delta) || delta < 0) delta = 0;
  // A frame at the fixed step keeps it exactly; a window's own steps are cut to the microsecond.
  std::string text = Number(delta == step_ ? delta : std::round(delta * 1e6) / 1e6);
  // Read back from the text, so that the live frame uses the very number the replay will parse:
  // 0.01668349 is written as 0.016683 and run as that.
  double step = std::strtod(text.c_str(), nullptr);
  if (step == step_) {
    // These frames come after the steps on the open line, so that line ends here.
    if (openSteps_ > 0) {
      out_ << "\n";
      openSteps_ = 0;
    }
    ++pendingFrames_;
    return step;
  }
  FlushFrames();
  // Written as it happens, so that a run that ends abruptly keeps its last frames.
  if (openSteps_ == 0 || openSteps_ >= kStepsPerLine) {
    if (openSteps_ > 0) out_ << "\n";
    out_ << "step " << text;
    openSteps_ = 1;
  } else {
    out_ << " " << text;
    ++openSteps_;
  }
  out_.flush();
  return step;
}

void Recorder::Fed(const InputFeed& f) {
  // RunApp mutes the recorder around World::Frame, so only input fed outside it gets here.
  if (muted_) return;
  using K = InputFeed::Kind;
  std::string line;
  switch (f.kind) {
    case K::Touch:
      line = "touch " + std::to_string(f.id) + " " + PhaseName(f.phase) + " " + Float(f.position.x) + " " +
             Float(f.position.y);
      break;
    case K::Key:
    case K::PressKey:
      if (IsRecorderKey(f.name)) return;  // starts and stops recordings; not the game's
      line = "key " + std::string(f.kind == K::PressKey ? "press" : f.down ? "down" : "up") + " " + Quote(f.name);
      break;
    case K::Button:
    case K::PressButton:
      line = "button " + std::string(f.kind == K::PressButton ? "press" : f.down ? "down" : "up") + " " + Quote(f.name);
      break;
    case K::Axis: line = "axis " + Quote(f.name) + " " + Float(f.value); break;
    case K::MouseMove: line = "mouse move " + Float(f.position.x) + " " + Float(f.position.y); break;
    case K::MouseButton:
      if (f.id < 0 || f.id > 2) return;  // the input ignores other buttons
      line = std::string("mouse ") + (f.down ? "down " : "up ") + std::to_string(f.id);
      break;
    case K::Scroll: line = "scroll " + Float(f.position.x) + " " + Float(f.position.y); break;
    case K::Tap: line = "tap " + Float(f.position.x) + " " + Float(f.position.y); break;
    case K::PadButton:
      // An id outside the enum has no name to write, so the event is left out.
      if (f.id < 0 || f.id >= static_cast<int>(PadButton::Count)) return;
      line = std::string("pad ") + (f.down ? "down " : "up ") + PadButtonName(static_cast<PadButton>(f.id));
      break;
    case K::PadAxis:
      if (f.id < 0 || f.id >= static_cast<int>(PadAxis::Count)) return;
      line = std::string("pad axis ") + PadAxisName(static_cast<PadAxis>(f.id)) + " " + Float(f.value);
      break;
    case K::Screen: {
      // A screen event carries its width in id. Both sides are raised to at least 1 before the
      // comparison, so a repeated 0 by 0 is written once, as "screen 1 1".
      int w = f.id < 1 ? 1 : f.id, h = f.height < 1 ? 1 : f.height;
      if (w == width_ && h == height_) return;
      width_ = w;
      height_ = h;
      line = "screen " + std::to_string(w) + " " + std::to_string(h);
      break;
    }
  }
  // Frames counted so far ran before this input, so they go first.
  FlushFrames();
  Write(line);
}

bool Recorder::Close() {
  // A second call, such as the destructor's after an explicit Close, does nothing and reports
  // success.
  if (!out_.is_open()) return true;
  FlushFrames();
  if (openSteps_ > 0) {
    out_ << "\n";
    openSteps_ = 0;
  }
  // Flushed before the stream is tested, so that a failure to write buffered text shows in the
  // result.
  out_.flush();
  bool ok = static_cast<bool>(out_);
  out_.close();
  return ok;
}

}  // namespace rw
