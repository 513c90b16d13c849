/*
 * Runs a text script of commands against a World, one line at a time, and turns the result into an
 * exit code. Run lexes the whole script first, then hands the lines to Execute, which picks the
 * handler for the first word. Handlers read their operands through Eval, and so through DrivePath,
 * and signal trouble by throwing: DriveBadLine for a mistake in the script, DriveFailure for a
 * game state that does not match. Run catches both and prints them with Report. The handlers share
 * the frame step, the started flag, and two marks into the captured log that loads and log
 * expectations move.
 */
#include "engine/drive/Driver.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>

#include "engine/core/World.h"
#include "engine/drive/DriveCommands.h"
#include "engine/drive/DriveErrors.h"
#include "engine/drive/DriveFixtures.h"
#include "engine/drive/DrivePath.h"
#include "platform/Errors.h"
#include "platform/Random.h"
#include "platform/Store.h"
#include "platform/Time.h"

namespace rw {
namespace {

namespace fs = std::filesystem;
using TK = DriveToken::Kind;

// Marks the line as the script's own mistake: Run reports the message and returns 2, where a
// DriveFailure gives 1. Being noreturn, it can close a branch that would otherwise need a value.
[[noreturn]] void Bad(const std::string& m) { throw DriveBadLine(m); }

std::string Quote(std::string_view s) { return ToText(Value(std::string(s))); }

// Run accepts a command when it is listed here or known to DriveCommands. A name listed here also
// needs its own branch in Execute; without one it would fall through to the table lookup there,
// whose result is dereferenced unchecked.
constexpr const char* kBuiltins[] = {"load", "frames", "wait", "set", "store", "call", "expect", "quit", "echo",
                                     "seed", "dt", "step", "windowed"};

// Lines that set a run up without needing a scene: they may come before its first scene loads.
bool IsPrelude(const std::vector<DriveToken>& t) {
  // step is left out because it runs frames, and so needs a scene. A set line counts only when its
  // target is the bare word store or timescale; setting a path needs the scene's objects.
  const std::string& c = t[0].text;
  if (c == "seed" || c == "dt" || c == "windowed" || c == "screen" || c == "store" || c == "echo") return true;
  return c == "set" && t.size() > 1 && t[1].kind == TK::Word && (t[1].text == "store" || t[1].text == "timescale");
}

bool IsBuiltin(std::string_view name) {
  for (const char* b : kBuiltins)
    if (name == b) return true;
  return false;
}

bool IsOperator(std::string_view s) {
  return s == "==" || s == "!=" || s == "<" || s == "<=" || s == ">" || s == ">=" || s == "~=";
}

// The whole text must be the number: "12abc" parses up to the a and is refused because p stops
// short of the end. A value beyond 64 bits is refused through ec. out may have been changed even
// when the result is false, so read it only after true.
bool ParseInt(std::string_view s, std::int64_t& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

bool ParseFloat(std::string_view s, double& out) {
  if (s.empty()) return false;
  char c = s[0];
  // Only digits, signs and points start a number; "inf" and "nan" stay names.
  if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '+')) return false;
  // from_chars accepts a leading minus but no plus, so the plus is dropped first. ParseInt has no
  // such step, which makes "+5" a double in Eval while "5" is an integer.
  if (c == '+') s.remove_prefix(1);
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

bool EndsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// Plain text of a word or quoted token (keys, names, scene names).
std::string TextOf(const DriveToken& t) {
  // Words and quoted texts are taken alike, so quotes are needed just for names the lexer would
  // split, such as one with a space.
  if (t.kind == TK::Vector) Bad("a name expected, not the vector " + t.text);
  return t.text;
}

// Lets handlers index past the end without checking first; what names the missing piece in the
// message. The reference points into the line's tokens and lives as long as they do.
const DriveToken& TokenAt(const std::vector<DriveToken>& tokens, std::size_t i, const char* what) {
  if (i >= tokens.size()) Bad(std::string(what) + " missing");
  return tokens[i];
}

// pos is the first token not yet read. Handlers call this after their last operand, so that
// leftover words stop the line instead of being ignored.
void ExpectEnd(const std::vector<DriveToken>& tokens, std::size_t pos) {
  if (pos < tokens.size()) Bad("unexpected " + Quote(tokens[pos].text) + " at column " + std::to_string(tokens[pos].column));
}

// A null type is normal here: operands that are literals or built-in words such as time carry
// none.
bool IsFloatType(const TypeDesc* t) { return t && t->kind == Kind::Float; }

// Whether a op b holds; throws DriveBadLine when the operator cannot compare such values.
bool Compare(const Driver::Operand& a, std::string_view op, const Driver::Operand& b) {
  const Value& x = a.value;
  const Value& y = b.value;
  if (op == "==" || op == "!=") {
    // Example: a float field set from 0.1 holds about 0.1000000015, which differs from the double
    // 0.1. Narrowing both sides to float makes them equal again.
    bool eq;
    double dx, dy;
    // A float field holds the literal as the nearest float; compare at that precision.
    if ((IsFloatType(a.type) || IsFloatType(b.type)) && AsNumber(x, dx) && AsNumber(y, dy))
      eq = static_cast<float>(dx) == static_cast<float>(dy);
    else
      eq = ValuesEqual(x, y);
    return op == "==" ? eq : !eq;
  }
  if (op == "~=") return ValuesNear(x, y, 1e-4);
  double dx, dy;
  if (!AsNumber(x, dx) || !AsNumber(y, dy)) {
    // An absent side makes an ordering false instead of a script error. With no value under KEY,
    // both "store KEY < 5" and "store KEY >= 5" fail as expectations, and the report can show
    // absent as the actual value.
    if (std::holds_alternative<Absent>(x) || std::holds_alternative<Absent>(y)) return false;
    Bad(std::string(op) + " compares numbers, not " + ToText(x) + " and " + ToText(y));
  }
  if (op == "<") return dx < dy;
  if (op == "<=") return dx <= dy;
  if (op == ">") return dx > dy;
  // Reached for >= alone, because the callers pass op through IsOperator first.
  return dx >= dy;
}

// Adds the source of a value to its text, so that a failed comparison between two paths shows
// which path gave the expected value. Literals have an empty path and print bare.
std::string Described(const Driver::Operand& o) {
  std::string s = ToText(o.value);
  if (!o.path.empty()) s += " (" + o.path + ")";
  return s;
}

// Checks that v converts to a parameter type, so that a bad argument is the script's error.
std::string CheckArgument(const TypeDesc* d, const Value& v) {
  // write stores through an untyped pointer, so each kind needs a scratch variable of its matching
  // C++ type; the stored value is thrown away and just the error text is kept, empty on success.
  // Kinds without a case here pass unchecked. A new value kind needs its own case to be reported
  // as a bad argument.
  switch (d->kind) {
    case Kind::Bool: { bool x; return d->write(&x, v); }
    case Kind::Int: { int x; return d->write(&x, v); }
    case Kind::Float: { float x; return d->write(&x, v); }
    case Kind::Double: { double x; return d->write(&x, v); }
    case Kind::String: { std::string x; return d->write(&x, v); }
    case Kind::Vec2: { Vec2 x; return d->write(&x, v); }
    case Kind::Vec3: { Vec3 x; return d->write(&x, v); }
    case Kind::Vec4: { Vec4 x; return d->write(&x, v); }
    case Kind::Color: { Color x; return d->write(&x, v); }
    case Kind::Rect: { Rect x; return d->write(&x, v); }
    case Kind::Quat: { Quat x; return d->write(&x, v); }
    case Kind::Enum: { std::int64_t x = 0; return d->write(&x, v); }
    default: return "";
  }
}

}  // namespace

// out_ is chosen from setup_ and not from the parameter, which has been moved from by then, so
// setup_ has to be initialised before out_.
Driver::Driver(World& world, DriveSetup setup)
    : world_(world), setup_(std::move(setup)), out_(setup_.out ? *setup_.out : std::cout) {
  // Relative scene files are looked up from this folder: "runs/a.txt" gives "runs", and a bare
  // "a.txt" gives ".", not an empty path.
  fs::path p(setup_.scriptPath);
  scriptDir_ = p.has_parent_path() ? p.parent_path().string() : std::string(".");
}

Driver::~Driver() = default;

int Driver::RunFile() {
  // Binary mode keeps the bytes as they are; Run strips the carriage returns itself, so scripts
  // with either line ending read the same on each platform.
  std::ifstream in(setup_.scriptPath, std::ios::binary);
  if (!in) {
    out_ << setup_.scriptPath << ": cannot read the drive script" << std::endl;
    return 2;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  return Run(ss.str());
}

// Prints the script path and line number, the line itself, then the expected and actual pair if at
// least one of them is filled in. The flush puts the report out before the run ends.
void Driver::Report(const Line& line, const std::string& message, const std::string& expected,
                    const std::string& actual) {
  out_ << setup_.scriptPath << ":" << line.number << ": " << message << "\n";
  out_ << "  " << line.text << "\n";
  if (!expected.empty() || !actual.empty()) {
    out_ << "  expected: " << expected << "\n";
    out_ << "  actual:   " << actual << "\n";
  }
  out_.flush();
}

int Driver::Run(std::string_view script) {
  // First pass: the script is lexed and its command names checked before anything runs, so a
  // misspelt command on the last line returns 2 without a frame having been played. Arguments are
  // checked later, when their line executes.
  std::vector<Line> lines;
  lastExpectLog_ = 0;
  std::size_t start = 0;
  int number = 0;
  // The test is <= so that a script without a final newline, or an empty one, still gets its last
  // line handled; the break below ends the loop there.
  while (start <= script.size()) {
    std::size_t nl = script.find('\n', start);
    std::string_view raw = script.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    // Counts blank lines too, although they are not kept, so that reported numbers match the
    // script file.
    ++number;
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    Line l;
    l.number = number;
    std::size_t b = raw.find_first_not_of(" \t");
    l.text = b == std::string_view::npos ? "" : std::string(raw.substr(b));
    std::string error;
    // Lexes the untrimmed line, so that token columns count from the real start of the line;
    // l.text is trimmed for printing alone.
    if (!DriveLexer::Lex(raw, l.tokens, error)) {
      Report(l, error, "", "");
      return 2;
    }
    if (!l.tokens.empty()) {
      const DriveToken& cmd = l.tokens[0];
      if (cmd.kind != TK::Word || (!IsBuiltin(cmd.text) && !DriveCommands::Find(cmd.text))) {
        Report(l, "unknown command " + Quote(cmd.text), "", "");
        return 2;
      }
      // Remembers the last line that reads the log in order. Once a load comes after it,
      // ForgetUnreadableLines no longer has to keep lines for the log cursor.
      if (l.tokens.size() > 1 && cmd.text == "expect" && l.tokens[1].kind == TK::Word && l.tokens[1].text == "log")
        lastExpectLog_ = l.number;
      lines.push_back(std::move(l));
    }
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  for (const Line& l : lines) {
    try {
      Execute(l);
    } catch (const DriveBadLine& e) {
      Report(l, e.what(), "", "");
      return 2;
    } catch (const DriveFailure& e) {
      if (e.expected.empty() && e.actual.empty())
        Report(l, std::string("failed: ") + e.what(), "", "");
      else
        Report(l, "expectation failed", e.expected, e.actual);
      return 1;
    } catch (const std::exception& e) {
      // The game's own errors (a missing reference in an afterSet, a refused store write).
      Report(l, std::string("failed: ") + e.what(), "", "");
      return 1;
    }
  }
  return 0;
}

// Runs one frame and tells whether more may follow. After a dt line frames get that fixed step;
// before one, step_ is not above 0 and the frame callback picks its own. With no callback set the
// answer is false, which ends the loops in RunFrames and Wait.
bool Driver::FrameAtStep() {
  if (step_ > 0 && setup_.frameAt) return setup_.frameAt(step_);
  return setup_.frame && setup_.frame();
}

void Driver::RunFrames(int n) {
  for (int i = 0; i < n; ++i)
    if (!FrameAtStep()) break;
}

void Driver::EnsureStarted(const Line& line) {
  if (started_) return;
  const auto& t = line.tokens;
  if (IsPrelude(t)) return;
  // Set before the work below, so the first scene is started at most once. A load as the first
  // real line also sets it and skips setup_.start, because that line brings its own scene.
  started_ = true;
  if (t[0].text == "load" || !setup_.start) return;
  if (!setup_.start()) Bad("the first scene has errors and was not loaded (see the log)");
}

void Driver::Seed(const Line& line) {
  const auto& t = line.tokens;
  std::uint64_t seed = 0;
  // With a wrong token count w becomes an empty string, so the parse below has something valid to
  // read and the check after it refuses the line.
  const std::string& w = t.size() == 2 ? t[1].text : std::string();
  auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), seed);
  // Parsing into an unsigned type refuses "-1", and a number too large for 64 bits is caught
  // through ec.
  if (t.size() != 2 || t[1].kind != TK::Word || w.empty() || ec != std::errc() || p != w.data() + w.size())
    Bad("seed takes a whole number, 0 or more: seed 42");
  Random::Seed(seed);
  Observe("seed", "seed " + std::to_string(seed));
}

void Driver::Step(const Line& line) {
  const auto& t = line.tokens;
  const std::string& cmd = t[0].text;
  if (!setup_.frameAt) Bad(cmd + ": this run cannot set the step of its frames");
  if (t.size() < 2 || (cmd == "dt" && t.size() != 2)) Bad(cmd == "dt" ? "dt takes seconds: dt 0.0166667" : "step takes the seconds of each frame: step 0.016 0.017");
  // The values are checked before the first frame runs: "step 0.016 x" is refused without playing
  // the 0.016 frame.
  std::vector<double> steps;
  for (std::size_t i = 1; i < t.size(); ++i) {
    double s = 0;
    // A step of 0 is allowed for step but not for dt, because FrameAtStep takes a step_ of 0 to
    // mean that no fixed step is set.
    if (t[i].kind != TK::Word || !ParseFloat(t[i].text, s) || !std::isfinite(s) || s < 0 || (cmd == "dt" && s <= 0))
      Bad(cmd + " takes seconds" + (cmd == "dt" ? " above 0" : ", 0 or more") + ", not " + Quote(t[i].text));
    steps.push_back(s);
  }
  if (cmd == "dt") {
    step_ = steps[0];
    return;
  }
  for (double s : steps)
    if (!setup_.frameAt(s)) break;
}

void Driver::Windowed(const Line& line) {
  const auto& t = line.tokens;
  if (t.size() != 2 || t[1].kind != TK::Word || (t[1].text != "on" && t[1].text != "off"))
    Bad("windowed takes on or off: windowed on");
  world_.SetHasWindow(t[1].text == "on");
  Observe("windowed", "windowed " + t[1].text);
}

// Reads one operand at pos and moves pos past it: one token, or two for store, count and tagged.
// hint is the type the value is meant for, if known, and lets enumerator names be written bare.
// Type is filled in for paths alone, and path for whatever is looked up instead of written out.
Driver::Operand Driver::Eval(const std::vector<DriveToken>& tokens, std::size_t& pos, const TypeDesc* hint) {
  const DriveToken& t = TokenAt(tokens, pos, "a value");
  ++pos;
  Operand o;
  std::int64_t e = 0;
  if (t.kind == TK::Vector) {
    o.value = t.vector;
    return o;
  }
  if (t.kind == TK::Text) {
    // A quoted enumerator name works as well. It is the way to name a member that is also a
    // built-in word: with a hint, bare time reads the clock, while "time" in quotes can match the
    // member.
    if (DrivePath::EnumValue(hint, t.text, e))
      o.value = e;
    else
      o.value = t.text;
    return o;
  }
  const std::string& w = t.text;
  std::int64_t i = 0;
  double d = 0;
  if (w == "true" || w == "false") {
    o.value = w == "true";
  } else if (w == "absent") {
    o.value = Absent{};
  } else if (ParseInt(w, i)) {
    o.value = i;
  } else if (ParseFloat(w, d)) {
    o.value = d;
  } else if (w == "timescale") {
    o.value = static_cast<double>(Time::Scale());
    o.path = w;
  } else if (w == "scene") {
    o.value = world_.ActiveSceneName();
    o.path = w;
  } else if (w == "frame") {
    o.value = static_cast<std::int64_t>(world_.Time().frame);
    o.path = w;
  } else if (w == "time") {
    o.value = Time::SinceSceneLoad();
    o.path = w;
  } else if (w == "store" || w == "count" || w == "tagged") {
    std::string arg = TextOf(TokenAt(tokens, pos, (w == "store" ? "a store key after store" : "a name after " + w).c_str()));
    ++pos;
    o.path = w + " " + Quote(arg);
    if (w == "store") {
      // A key without a value reads as absent, not as 0, so a script can tell the two apart.
      std::optional<std::int32_t> v = Store::Get(arg);
      o.value = v ? Value(static_cast<std::int64_t>(*v)) : Value(Absent{});
    } else if (w == "count") {
      o.value = static_cast<std::int64_t>(DrivePath::CountInstances(world_, arg));
    } else {
      o.value = static_cast<std::int64_t>(world_.FindAllWithTag(arg).size());
    }
  } else if (DrivePath::EnumValue(hint, w, e)) {
    o.value = e;
  } else if (hint && hint->kind == Kind::Enum && std::isalpha(static_cast<unsigned char>(w[0])) &&
             !Registry::Get().Find(DrivePath::Parse(w).className)) {
    // An enumerator was wanted and the word starts with no registered class, so it is taken as a
    // misspelt member and the valid ones are listed. A word whose class is registered goes on to
    // be read as a path.
    std::string members;
    for (auto& [name, value] : hint->enumerators) members += (members.empty() ? "" : ", ") + name;
    Bad(Quote(w) + " is not a member of " + hint->name + " (" + members + ")");
  } else if (std::isalpha(static_cast<unsigned char>(w[0])) || w[0] == '_') {
    // Resolve and Read throw DriveFailure for a missing instance or reference; that passes through
    // here, and Expect turns it into an expected and actual pair.
    DriveNode n = DrivePath::Resolve(world_, w);
    o.value = DrivePath::Read(n);
    o.type = n.type;
    o.path = w;
  } else {
    Bad(Quote(w) + " is not a value (a number, true, false, absent, \"text\", (x, y, z) or a path)");
  }
  return o;
}

Driver::Operand Driver::EvalOrSay(const std::vector<DriveToken>& tokens, std::size_t& pos, const std::string& wanted) {
  const std::size_t at = pos;
  try {
    return Eval(tokens, pos);
  } catch (const DriveBadLine& e) {
    // A word that is no literal is read as a path; say what was wanted first.
    if (at >= tokens.size()) throw;
    // Keeps the inner message in brackets after the wanted form. When the value is missing
    // altogether there is no token to quote, so the first message is passed on as it is. A
    // DriveFailure is not caught here.
    throw DriveBadLine(wanted + ", not " + Quote(tokens[at].text) + " (" + e.what() + ")");
  }
}

void Driver::Execute(const Line& line) {
  const auto& t = line.tokens;
  const std::string& cmd = t[0].text;
  // Comes before the dispatch, so that the handlers of lines that need a scene find one loaded.
  EnsureStarted(line);
  if (cmd == "load") return Load(line);
  if (cmd == "seed") return Seed(line);
  if (cmd == "dt" || cmd == "step") return Step(line);
  if (cmd == "windowed") return Windowed(line);
  if (cmd == "frames") {
    std::int64_t n = 0;
    if (t.size() != 2 || !ParseInt(t[1].text, n) || n < 0 || t[1].kind != TK::Word) Bad("frames takes a count: frames 10");
    // Clamped before the cast, since RunFrames takes an int and a larger count would not fit.
    RunFrames(static_cast<int>(std::min<std::int64_t>(n, std::numeric_limits<int>::max())));
    return;
  }
  if (cmd == "wait") return Wait(line);
  if (cmd == "set") return Set(line);
  if (cmd == "store") {
    if (t.size() != 2 || t[1].kind != TK::Word || t[1].text != "clear") Bad("store takes one command: store clear");
    Store::DeleteAll();
    Observe(cmd, "store clear");
    return;
  }
  if (cmd == "call") return Call(line);
  if (cmd == "expect") return Expect(line);
  if (cmd == "quit") {
    ExpectEnd(t, 1);
    Observe(cmd, "quit");
    world_.RequestQuit();
    world_.RunQuit();
    return;
  }
  if (cmd == "echo") return Echo(line);
  // Run let through just built-in names and names that Find knows, and the built-in ones have
  // returned above, so h is not null here.
  const DriveCommands::Handler* h = DriveCommands::Find(cmd);
  DriveContext ctx{world_, t, scriptDir_, *this, {}};
  std::string error = (*h)(ctx);
  // A handler has two ways to refuse: the returned text means the line was written wrongly and
  // gives exit code 2, while ctx.failure means the game did not comply and gives 1.
  if (!error.empty()) Bad(error);
  if (!ctx.failure.empty()) throw DriveFailure(ctx.failure);
  Observe(cmd, line.text);
}

void Driver::Load(const Line& line) {
  const auto& t = line.tokens;
  if (t.size() != 2) Bad("load takes a scene name or a .json file: load \"GamePlay 1\"");
  std::string target = TextOf(t[1]);
  std::string what;
  if (EndsWith(target, ".json")) {
    fs::path p(target);
    // Relative to the script's folder, not the working directory, so a run gives the same file
    // from wherever it is started.
    if (p.is_relative()) p = fs::path(scriptDir_) / p;
    std::error_code ec;
    // The overload with ec reports a path that cannot be read as false instead of throwing, so
    // that it becomes a bad line like a missing file.
    if (!fs::is_regular_file(p, ec)) Bad("no scene file " + Quote(p.string()));
    what = p.lexically_normal().string();
    SetDriveFixtureFolder(p.parent_path().string());
  } else {
    if (world_.Catalog().IndexOf(target) < 0) {
      std::string names;
      for (auto& e : world_.Catalog().Entries()) names += (names.empty() ? "" : ", ") + Quote(e.name);
      Bad("no scene named " + Quote(target) + " in the build order" + (names.empty() ? "" : " (" + names + ")"));
    }
    what = target;
  }
  // Marked before the load, so that lines the new scene writes while loading count as "since the
  // last load". ForgetUnreadableLines needs the new mark and shifts it, so it must follow.
  loadMark_ = capture_.Lines().size();
  ForgetUnreadableLines(line.number);
  if (!world_.LoadNow(what)) Bad("scene " + Quote(target) + " has errors and was not loaded (see the log)");
  Observe("load", "load " + Quote(what));
}

// Lines that no later expectation can read go, so that a long run's capture stays the size of
// what one scene writes. `expect log` reads after its last match, which a failure quotes, or from
// the start while none has matched; nolog and logcount read since the last load.
void Driver::ForgetUnreadableLines(int lineNumber) {
  std::size_t unread = loadMark_;
  if (lineNumber < lastExpectLog_) unread = std::min(unread, logCursor_ > 0 ? logCursor_ - 1 : 0);
  if (unread == 0) return;
  capture_.DropFirst(unread);
  loadMark_ -= unread;
  logCursor_ = logCursor_ > unread ? logCursor_ - unread : 0;
}

void Driver::Wait(const Line& line) {
  const auto& t = line.tokens;
  double seconds = 0;
  if (t.size() != 2 || t[1].kind != TK::Word || !ParseFloat(t[1].text, seconds) || !(seconds >= 0) ||
      !std::isfinite(seconds))
    Bad("wait takes seconds: wait 0.5");
  double elapsed = 0;
  // Within a nanosecond: sums of fixed steps land a hair under round numbers.
  while (elapsed + 1e-9 < seconds) {
    if (!FrameAtStep()) break;
    double step = world_.Time().unscaledDelta;
    // A frame that adds no time would keep this loop running forever. Frames are not split: "wait
    // 0.25" with steps of 0.1 runs three of them.
    if (!(step > 0)) break;
    elapsed += step;
  }
}

void Driver::Set(const Line& line) {
  const auto& t = line.tokens;
  const DriveToken& target = TokenAt(t, 1, "what to set");
  std::size_t pos = 2;
  if (target.kind == TK::Word && target.text == "store") {
    std::string key = TextOf(TokenAt(t, 2, "a store key"));
    pos = 3;
    Operand v = EvalOrSay(t, pos, "the store holds 32-bit integers");
    ExpectEnd(t, pos);
    // Setting a key to absent removes it, after which reading it gives absent again.
    if (std::holds_alternative<Absent>(v.value)) {
      Store::DeleteKey(key);
      Observe("set store", "set store " + Quote(key) + " absent");
      return;
    }
    auto* i = std::get_if<std::int64_t>(&v.value);
    // Doubles are refused even when whole, so 3.0 is an error and 3 is not; the range check makes
    // the cast below exact.
    if (!i || *i < std::numeric_limits<std::int32_t>::min() || *i > std::numeric_limits<std::int32_t>::max())
      Bad("the store holds 32-bit integers, not " + ToText(v.value));
    Store::SetInt(key, static_cast<std::int32_t>(*i));
    Observe("set store", "set store " + Quote(key) + " " + std::to_string(*i));
    return;
  }
  if (target.kind == TK::Word && target.text == "timescale") {
    Operand v = EvalOrSay(t, pos, "timescale takes a number");
    ExpectEnd(t, pos);
    double d = 0;
    if (!AsNumber(v.value, d)) Bad("timescale takes a number, not " + ToText(v.value));
    Time::SetScale(static_cast<float>(d));
    // Reports the scale read back from Time, not the number in the script.
    Observe("set timescale", "set timescale " + ToText(Value(static_cast<double>(Time::Scale()))));
    return;
  }
  if (target.kind != TK::Word) Bad("set takes a path, store KEY or timescale");
  // The target is resolved before the value is read, because its type is the hint that lets Eval
  // take an enumerator name.
  DriveNode node = DrivePath::Resolve(world_, target.text);
  Operand v = Eval(t, pos, node.type);
  ExpectEnd(t, pos);
  DrivePath::Write(node, v.value);
  Observe("set", line.text);
}

void Driver::Call(const Line& line) {
  const auto& t = line.tokens;
  const DriveToken& target = TokenAt(t, 1, "Class.Operation");
  if (target.kind != TK::Word) Bad("call takes Class.Operation [ARG ...]");
  DrivePath::Parsed path = DrivePath::Parse(target.text);
  if (path.rest.empty() || path.rest.back().isIndex) Bad("call takes Class.Operation [ARG ...]");
  std::string op = path.rest.back().name;
  path.rest.pop_back();
  // Cuts the operation and its dot off the text: "Door.hinge.Open" has 15 characters, less 4 and 1
  // leaves "Door.hinge", which the messages below use.
  path.text = target.text.substr(0, target.text.size() - op.size() - 1);
  if (path.rest.empty()) {
    // Checked before looking for an instance, so that a misspelt operation is the script's error.
    const TypeInfo* type = Registry::Get().Find(path.className);
    if (!type) Bad("unknown class " + Quote(path.className));
    if (!type->HasOp(op)) Bad(path.className + " has no operation " + Quote(op));
  }
  DriveNode node = DrivePath::Resolve(world_, path);
  Component* c = node.AsComponent();
  // The path may end in a field that refers to a component; its handle is followed to the object.
  // A missing reference is a failure of the game state, while a value that is no component is the
  // script's error.
  if (!c && node.kind == DriveNode::Kind::Data) {
    Value v = DrivePath::Read(node);
    if (auto* h = std::get_if<Handle>(&v)) c = dynamic_cast<Component*>(ObjectTable::Resolve(*h));
    if (std::holds_alternative<Absent>(v)) throw DriveFailure(path.text + " is a missing reference");
  }
  if (!c) Bad(path.text + " is not a component; name one: " + path.text + ".Class." + op);
  const TypeInfo* type = c->Type();
  if (!type || !type->HasOp(op)) Bad(c->TypeName() + " has no operation " + Quote(op));
  std::size_t argc = t.size() - 2;
  const OpDesc* desc = type->FindOp(op, argc);
  if (!desc) {
    // Walks the base types too, so that inherited forms of the operation are listed along with the
    // type's own.
    std::string arities;
    for (const TypeInfo* ti = type; ti; ti = ti->base)
      for (auto& o : ti->ops)
        if (o.name == op) arities += (arities.empty() ? "" : " or ") + std::to_string(o.params.size());
    Bad(c->TypeName() + "." + op + " takes " + arities + " arguments, not " + std::to_string(argc));
  }
  std::vector<Value> args;
  std::size_t pos = 2;
  for (std::size_t i = 0; i < argc; ++i) {
    // The parameter's type is the hint for its argument, so enumerator names work here as in set.
    // Arguments are converted on trial before the call, so a bad one stops the line before the
    // operation runs.
    const TypeDesc* param = desc->params[i]();
    if (pos >= t.size()) Bad(c->TypeName() + "." + op + " takes " + std::to_string(argc) + " arguments");
    Operand v = Eval(t, pos, param);
    std::string err = CheckArgument(param, v.value);
    if (!err.empty()) Bad("argument " + std::to_string(i + 1) + " of " + c->TypeName() + "." + op + ": " + err);
    args.push_back(std::move(v.value));
  }
  // A value such as `store KEY` takes two tokens, so the count above may overshoot.
  ExpectEnd(t, pos);
  world_.CallOperation(*c, op, args);
  Observe("call", line.text);
}

// Returns positions in the capture, not the lines themselves, so that ExpectLog can move its
// cursor to just past a match. Lines of other log kinds are left out.
std::vector<std::size_t> Driver::GameLinesFrom(std::size_t from) const {
  std::vector<std::size_t> out;
  const auto& lines = capture_.Lines();
  for (std::size_t i = from; i < lines.size(); ++i)
    if (lines[i].kind == LogKind::Game) out.push_back(i);
  return out;
}

void Driver::ExpectLog(const Line& line) {
  const auto& t = line.tokens;
  const std::string& form = t[1].text;
  const DriveToken& textTok = TokenAt(t, 2, "the log text");
  if (textTok.kind != TK::Text) Bad("expect " + form + " takes a quoted text");
  const std::string& text = textTok.text;
  const auto& lines = capture_.Lines();
  if (form == "log") {
    ExpectEnd(t, 3);
    std::vector<std::size_t> since = GameLinesFrom(logCursor_);
    for (std::size_t i : since)
      if (lines[i].text == text) {
        // A match uses up the lines through it, so successive expectations check order. If the
        // game wrote A, B, A, then expecting A twice matches the first and third lines, and
        // expecting B after that fails.
        logCursor_ = i + 1;
        return;
      }
    std::string actual;
    if (since.empty()) {
      actual = "no game line";
    } else {
      // The last few lines are what a reader needs to see where the run went.
      std::size_t first = since.size() > 6 ? since.size() - 6 : 0;
      if (first > 0) actual += "... ";
      for (std::size_t k = first; k < since.size(); ++k) actual += (k > first ? ", " : "") + Quote(lines[since[k]].text);
    }
    std::string after = logCursor_ > 0 ? " after " + Quote(lines[logCursor_ - 1].text) : "";
    throw DriveFailure("log line " + Quote(text) + after, actual + (logCursor_ > 0 ? " since it" : ""));
  }
  int count = 0;
  // nolog and logcount count from the last load and leave the cursor alone, so they can stand
  // between two expect log lines without changing what those match.
  for (std::size_t i : GameLinesFrom(loadMark_))
    if (lines[i].text == text) ++count;
  if (form == "nolog") {
    ExpectEnd(t, 3);
    if (count > 0)
      throw DriveFailure("no log line " + Quote(text) + " since the last load",
                         "written " + std::to_string(count) + (count == 1 ? " time" : " times"));
    return;
  }
  const DriveToken& opTok = TokenAt(t, 3, "an operator");
  if (opTok.kind != TK::Word || !IsOperator(opTok.text)) Bad("expect logcount \"TEXT\" OP N, with OP one of == != < <= > >= ~=");
  std::size_t pos = 4;
  Operand n = Eval(t, pos);
  ExpectEnd(t, pos);
  Operand actual{static_cast<std::int64_t>(count), nullptr, ""};
  if (!Compare(actual, opTok.text, n))
    throw DriveFailure("count of " + Quote(text) + " since the last load " + opTok.text + " " + Described(n),
                       std::to_string(count));
}

void Driver::Expect(const Line& line) {
  const auto& t = line.tokens;
  const DriveToken& first = TokenAt(t, 1, "what to expect");
  if (first.kind == TK::Word && (first.text == "log" || first.text == "nolog" || first.text == "logcount"))
    return ExpectLog(line);
  std::size_t pos = 1;
  Operand left;
  try {
    left = Eval(t, pos);
  } catch (const DriveFailure& e) {
    // The left side is missing (no instance, a missing reference): show what was expected.
    std::string expected;
    // Rebuilds the expectation from the first operator on: "expect Door.open == true" with no Door
    // shows "== true" as expected and the reason in brackets as actual. With no operator, or when
    // the failure already carries an expected text, the original goes on unchanged.
    for (std::size_t k = 1; k < t.size(); ++k)
      if (t[k].kind == TK::Word && IsOperator(t[k].text)) {
        for (std::size_t j = k; j < t.size(); ++j)
          expected += (j > k ? " " : "") + (t[j].kind == TK::Text ? Quote(t[j].text) : t[j].text);
        break;
      }
    if (expected.empty() || !e.expected.empty()) throw;
    throw DriveFailure(expected, std::string("(") + e.what() + ")");
  }
  const DriveToken& opTok = TokenAt(t, pos, "an operator (== != < <= > >= ~=)");
  if (opTok.kind != TK::Word || !IsOperator(opTok.text))
    Bad(Quote(opTok.text) + " is not an operator (== != < <= > >= ~=)");
  ++pos;
  // The left side's type is the hint for the right, so an enumeration field can be compared with a
  // bare member name. A failure on this side is not rewritten.
  Operand right = Eval(t, pos, left.type);
  ExpectEnd(t, pos);
  if (!Compare(left, opTok.text, right)) throw DriveFailure(opTok.text + " " + Described(right), ToText(left.value));
}

void Driver::Echo(const Line& line) {
  const auto& t = line.tokens;
  std::size_t pos = 1;
  Operand v = Eval(t, pos);
  ExpectEnd(t, pos);
  // Values that were looked up print with their source, as in "frame = 12"; literals print alone.
  out_ << (v.path.empty() ? ToText(v.value) : v.path + " = " + ToText(v.value)) << std::endl;
}

}  // namespace rw
