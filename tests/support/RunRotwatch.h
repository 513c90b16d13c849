#pragma once
// Runs the rotwatch executable as a player or CI would, and collects what it printed.
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace rw::test {

struct Result {
  int status = -1;
  std::string output;  // standard output and error together
};

// A shell word for s.
inline std::string Quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

inline Result RunCommand(const std::string& command) {
  Result r;
  std::string cmd = command + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  while (std::size_t n = fread(buf, 1, sizeof buf, p)) r.output.append(buf, n);
  int raw = pclose(p);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

inline Result Rotwatch(const std::string& args) { return RunCommand(Quoted(ROTWATCH_BINARY) + " " + args); }

// For a run that renders: the GL drivers and fontconfig keep caches until exit, allocated in
// libraries built without frame pointers, so a leak check cannot tell them from ours. Rendering
// runs keep every other sanitizer check; leaks are checked by the rest of the suite.
inline std::string RenderingEnv() { return "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\""; }

// A rendering run with no display: the front end must choose its offscreen renderer by itself.
inline Result RotwatchRendering(const std::string& args) {
  return RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY " + RenderingEnv() + " " + Quoted(ROTWATCH_BINARY) + " " + args);
}

}  // namespace rw::test
