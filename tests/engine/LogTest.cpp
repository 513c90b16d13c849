/*
 * Exercises the log's fan-out: each line written is handed, in registration order, to the sinks on
 * a shared list. A capture sink is on that list from its construction until it dies, while the
 * other sinks here are added and removed by hand. Because the list is shared between tests, each
 * test takes its sinks off before they go out of scope. The later tests change the list or log
 * again from inside a write, then check the exact text sent to stdout and to a file.
 */
#include "platform/Log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace rw {
namespace {

using ::testing::ElementsAre;

// Folds kind and text into one string, so a single ordered match checks both: an engine line "x"
// becomes "E:x", any other kind "G:x".
std::vector<std::string> Texts(const CaptureSink& sink) {
  std::vector<std::string> out;
  for (const LogLine& line : sink.Lines()) {
    out.push_back((line.kind == LogKind::Engine ? "E:" : "G:") + line.text);
  }
  return out;
}

// Runs a callback on each line, so a test can change the sink list from inside a write.
class CallbackSink final : public LogSink {
 public:
  std::function<void()> onWrite;
  int lines = 0;
  void Write(const LogLine&) override {
    // Counted before the callback runs, so a sink that removes itself there still has this line in
    // its count.
    ++lines;
    if (onWrite) onWrite();
  }
};

TEST(Log, KindsReachEveryRegisteredSinkUntilItDies) {
  CaptureSink outer;
  {
    CaptureSink inner;
    Log::Write("Game Over");
    Log::Diagnostic("missing reference");
    EXPECT_THAT(Texts(inner), ElementsAre("G:Game Over", "E:missing reference"));
    EXPECT_THAT(inner.GameLines(), ElementsAre("Game Over"));
  }
  Log::Write("after");  // the dead inner sink must not be called
  EXPECT_THAT(Texts(outer), ElementsAre("G:Game Over", "E:missing reference", "G:after"));
}

TEST(Log, AddingASinkTwiceDeliversOnce) {
  CallbackSink sink;
  Log::AddSink(&sink);
  Log::AddSink(&sink);
  Log::Write("x");
  // One removal must undo both adds: a leftover entry would deliver "y" and make the count 2.
  Log::RemoveSink(&sink);
  Log::Write("y");
  EXPECT_EQ(sink.lines, 1);
}

TEST(Log, SinksMayChangeTheListWhileALineIsWritten) {
  CallbackSink first, second, added;
  CaptureSink last;  // registered first, so it sits before the others
  first.onWrite = [&] {
    Log::RemoveSink(&first);
    Log::RemoveSink(&second);
    Log::AddSink(&added);
  };
  Log::AddSink(&first);
  Log::AddSink(&second);

  Log::Write("one");
  EXPECT_EQ(first.lines, 1);
  EXPECT_EQ(second.lines, 0);  // removed before its turn
  EXPECT_EQ(added.lines, 0);   // added during the line: sees the next one

  Log::Write("two");
  EXPECT_EQ(first.lines, 1);
  EXPECT_EQ(added.lines, 1);
  EXPECT_THAT(last.GameLines(), ElementsAre("one", "two"));
  Log::RemoveSink(&added);
}

TEST(Log, ASinkMayLogFromInsideItsWrite) {
  // Registered ahead of the echo, so it already holds "outer" when the nested line arrives.
  CaptureSink capture;
  CallbackSink echo;
  echo.onWrite = [&] {
    echo.onWrite = nullptr;
    Log::RemoveSink(&echo);
    Log::Diagnostic("nested");
  };
  Log::AddSink(&echo);
  Log::Write("outer");
  EXPECT_THAT(Texts(capture), ElementsAre("G:outer", "E:nested"));
}

TEST(Log, TextSinksMarkEngineLinesOnly) {
  testing::internal::CaptureStdout();
  {
    StdoutSink out;
    Log::AddSink(&out);
    Log::Write("Level 1");
    Log::Diagnostic("bad field");
    Log::RemoveSink(&out);
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Level 1\n[engine] bad field\n");

  const std::string path = testing::TempDir() + "rotwatch-log-" + std::to_string(::getpid()) + ".txt";
  // File sinks append, so text left under this name would break the exact comparison below.
  std::remove(path.c_str());
  for (const char* text : {"first", "second"}) {  // a second sink appends, never truncates
    FileSink file(path);
    ASSERT_TRUE(file.IsOpen());
    Log::AddSink(&file);
    Log::Write(text);
    Log::Diagnostic(text);
    Log::RemoveSink(&file);
  }
  std::stringstream contents;
  // The temporary stream lives until the end of this statement, long enough for its buffer to be
  // copied.
  contents << std::ifstream(path).rdbuf();
  EXPECT_EQ(contents.str(), "first\n[engine] first\nsecond\n[engine] second\n");
  std::remove(path.c_str());

  FileSink nowhere(testing::TempDir() + "no-such-folder/x/log.txt");
  EXPECT_FALSE(nowhere.IsOpen());
  // Called directly, without registering; the test only needs this to return.
  nowhere.Write({LogKind::Game, "dropped"});
}

}  // namespace
}  // namespace rw
