// The rotwatch executable end to end: exit statuses, messages, the store across runs and
// repeatable headless output.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/RunRotwatch.h"

namespace rw {
namespace {

namespace fs = std::filesystem;

// ROTWATCH_TEST_DIR comes from the build as a string literal. kTests must stay above the two
// folder constants, because globals of one source file are initialised from top to bottom and both
// are built from it.
const std::string kTests = ROTWATCH_TEST_DIR;
const std::string kGoodAssets = kTests + "/fixtures/drive/assets";
const std::string kBadAssets = kTests + "/fixtures/drive/bad_assets";

using test::Quoted;
using test::Result;
using test::Rotwatch;

// Each test gets a fresh folder. The process id in its name keeps test processes that run side by
// side apart, while tests inside one process reuse the name one after another.
class AppTest : public ::testing::Test {
 protected:
  AppTest() : dir_(fs::temp_directory_path() / ("rotwatch-app-" + std::to_string(getpid()))) {
    fs::create_directories(dir_);
  }
  ~AppTest() override {
    // The error_code overload reports trouble without throwing. A destructor is noexcept, so an
    // exception from the clean-up would end the whole test process.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // A script in the temporary folder; scene files come from the fixtures by absolute path.
  std::string Script(const std::string& name, const std::string& text) {
    fs::path p = dir_ / name;
    // The stream is a temporary, closed and flushed at the end of this statement, so the text is
    // on disk before the executable opens it. Writing the same name again replaces the old
    // content.
    std::ofstream(p) << text;
    return p.string();
  }
  Result Drive(const std::string& script, const std::string& extra = "") {
    // The in-memory store and the fixed seed keep runs independent of each other and repeatable.
    // Options in extra come last on the command line.
    return Rotwatch("--drive " + Quoted(script) + " --store :memory: --seed 1 --assets " + Quoted(kGoodAssets) + " " +
                    extra);
  }
  fs::path dir_;
};

bool Has(const Result& r, const std::string& part) { return r.output.find(part) != std::string::npos; }

// A failed expectation gives status 1, where a line that cannot be understood gives 2. The failing
// line must be quoted with its indentation and trailing comment, and nothing after it may run.
TEST_F(AppTest, FailedExpectationExitsOneWithLineExpectedAndActual) {
  std::string s = Script("fail.drive",
                         "load \"Fixture Second\"\n"
                         "expect FixtureLogger.numbers[0] == 5\n"
                         "\n"
                         "expect FixtureLogger.numbers[1] == 7   # wrong on purpose\n"
                         "echo \"not reached\"\n");
  Result r = Drive(s);
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_TRUE(Has(r, "fail.drive:4: expectation failed")) << r.output;
  EXPECT_TRUE(Has(r, "  expect FixtureLogger.numbers[1] == 7   # wrong on purpose")) << r.output;
  EXPECT_TRUE(Has(r, "expected: == 7")) << r.output;
  EXPECT_TRUE(Has(r, "actual:   6")) << r.output;
  EXPECT_FALSE(Has(r, "not reached")) << r.output;
  EXPECT_FALSE(Has(r, "second quit")) << "a failed run stops at once\n" << r.output;
}

TEST_F(AppTest, BadLinesExitTwoNamingTheirLine) {
  // Each message starts at the colon after the file name, so it pins the line number too. Columns
  // start at 1: in the text that is not closed, echo fills columns 1 to 4, the space is 5 and the
  // quote is 6.
  struct Case {
    const char* script;
    const char* message;
  } cases[] = {
      {"load \"Fixture Start\"\nframes 1\nexpect FixtureLogger.labl == \"x\"\n", ":3: FixtureLogger has no field"},
      {"frames 1\nfly away\n", ":2: unknown command \"fly\""},
      {"frames 1\necho \"open\n", ":2: column 6: text not closed"},
      {"load \"Fixture Third\"\n", ":1: no scene named \"Fixture Third\""},
      {"frames 1\npad axis LeftX 2\n", ":2: a pad stick takes -1 .. 1"},
      {"frames 1\nstep 0.01 soon\n", ":2: step takes seconds, 0 or more, not \"soon\""},
  };
  // The cases all write to bad.drive, which is replaced before each run, so the name in the
  // expected message stays the same.
  for (const Case& c : cases) {
    Result r = Drive(Script("bad.drive", c.script));
    EXPECT_EQ(r.status, 2) << c.script << r.output;
    EXPECT_TRUE(Has(r, std::string("bad.drive") + c.message)) << c.script << r.output;
  }
}

TEST_F(AppTest, BadUsageExitsTwo) {
  // args is a std::string because some rows are put together at run time from the temporary folder
  // and the fixture paths; the messages are plain literals. The nan row matters because every
  // ordered comparison with nan is false, so a bare test for "0 or less" would let it through.
  struct Case {
    std::string args;
    const char* message;
  } cases[] = {
      {"--no-such-flag", "--no-such-flag"},
      {"--dt 0", "--dt: takes seconds above 0"},
      {"--dt nan --headless --frames 1", "--dt: takes seconds above 0 (such as 0.0166667), not nan"},
      {"--dt inf --headless --frames 1", "--dt: takes seconds above 0"},
      {"--frames -3", "--frames: takes a count of frames, 0 or more, not -3"},
      {"--frames 2.5", "--frames: takes a count of frames"},
      {"--seed many", "--seed"},
      {"--drive " + Quoted((dir_ / "none.drive").string()), "none.drive"},
      {"--headless --window --frames 1", "excludes"},
      {"--fixtures --assets " + Quoted(kGoodAssets) + " --store :memory: --headless --scene Nowhere", "no scene named \"Nowhere\""},
      {"--fixtures --assets " + Quoted(kBadAssets) + " --store :memory: --headless --frames 1", "has errors"},
  };
  for (const Case& c : cases) {
    Result r = Rotwatch(c.args);
    EXPECT_EQ(r.status, 2) << c.args << "\n" << r.output;
    EXPECT_TRUE(Has(r, c.message)) << c.args << "\n" << r.output;
  }
}

// The fixtures are the engine's test types: a player's run knows none of them.
TEST_F(AppTest, OnlyDrivenRunsKnowTheFixtureTypes) {
  // All three runs share these options, so the mode alone decides whether FixtureLogger is known.
  // The assets are valid apart from that type, as the driven run shows.
  const std::string args = " --assets " + Quoted(kGoodAssets) + " --store :memory: --seed 1";
  Result plain = Rotwatch("--headless --frames 1" + args);
  EXPECT_EQ(plain.status, 2) << plain.output;
  EXPECT_TRUE(Has(plain, "unknown component type \"FixtureLogger\"")) << plain.output;
  Result check = Rotwatch("--check" + args);
  EXPECT_EQ(check.status, 2) << check.output;
  EXPECT_TRUE(Has(check, "unknown component type \"FixtureLogger\"")) << check.output;

  // A single frame is enough: the start scene's first log line proves that its FixtureLogger was
  // created, though --fixtures was not given.
  Result driven = Rotwatch("--drive " + Quoted(Script("one.drive", "frames 1\n")) + args);
  EXPECT_EQ(driven.status, 0) << driven.output;
  EXPECT_TRUE(Has(driven, "start create")) << driven.output;
}

TEST_F(AppTest, CheckListsEveryErrorAndSetsTheStatus) {
  // The same folder fails in the test above without --fixtures, so the flag is what makes its
  // components known to the check.
  Result good = Rotwatch("--check --fixtures --assets " + Quoted(kGoodAssets));
  EXPECT_EQ(good.status, 0) << good.output;
  EXPECT_TRUE(Has(good, "2 scenes and the templates are valid")) << good.output;

  // The total is pinned as well as the texts: the five parts named first and the six from
  // loose.json match the 11 errors, so an added or lost message fails here. The names that must be
  // absent are searched in the whole output, so no other message from these fixtures may contain
  // them.
  Result bad = Rotwatch("--check --fixtures --assets " + Quoted(kBadAssets));
  EXPECT_EQ(bad.status, 2) << bad.output;
  for (const char* part : {"broken.json: Thing: NoSuchType: unknown component type", "FixtureLogger.labl: unknown field",
                           "FixtureLogger.callDelay:", "gone.json", "templates/Bad.json", ": 11 errors"})
    EXPECT_TRUE(Has(bad, part)) << part << "\n" << bad.output;
  // What loading lets pass, since the game still runs with it, --check does not.
  for (const char* part :
       {"loose.json: Buttons: Button.onClick[1]: FixtureLogger has no operation \"Pnig\"",
        "loose.json: Buttons: Button.onClick[2]: no type named \"FixtureLoger\"",
        "loose.json: Buttons: Button.onClick[3]: FixtureLogger.Ping takes no argument",
        "loose.json: Speakers/Missing: AudioSource.clip: unknown asset \"clck\" of kind AudioClip: there is no "
        "sounds/clck.wav",
        "loose.json: Pictures/Missing: Image.sprite: unknown asset \"zombie_skin\" of kind Sprite: there is no "
        "textures/zombie_skin.png",
        "loose.json: Labels/Missing: Text.font: unknown asset \"Comic\" of kind Font: there is no fonts/Comic.ttf"})
    EXPECT_TRUE(Has(bad, part)) << part << "\n" << bad.output;
  // Files beside the scenes, and the textures and fonts the engine makes itself, are provided.
  for (const char* part : {"Present", "Checker", "Named", "Hex", "Labels/Own", "onClick[0]", "onClick[4]"})
    EXPECT_FALSE(Has(bad, part)) << part << "\n" << bad.output;
}

TEST_F(AppTest, TheShippedAssetsPassTheCheck) {
  // With no --assets the default folder is checked, and with no --fixtures a shipped scene that
  // used a test type would fail.
  Result r = Rotwatch("--check");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(Has(r, "and the templates are valid")) << r.output;
}

TEST_F(AppTest, HeadlessRunStartsAtTheChosenSceneAndStopsAfterFrames) {
  Result first = Rotwatch("--fixtures --assets " + Quoted(kGoodAssets) + " --store :memory: --headless --frames 2");
  EXPECT_EQ(first.status, 0) << first.output;
  // The lines are matched as one block to pin the order: each object is created and enabled in
  // turn, and only when both are ready does either one start.
  EXPECT_TRUE(Has(first, "start create\nstart enable\ncrate create\ncrate enable\nstart start\ncrate start\n"))
      << first.output;
  EXPECT_TRUE(Has(first, "start quit")) << first.output;

  // With 0 frames the scene still loads, so its create line appears, but start needs a frame and
  // must not. The scene name has a space, hence the quoting.
  Result second = Rotwatch("--fixtures --assets " + Quoted(kGoodAssets) + " --store :memory: --headless --frames 0 --scene " +
                           Quoted("Fixture Second"));
  EXPECT_EQ(second.status, 0) << second.output;
  EXPECT_TRUE(Has(second, "second create")) << second.output;
  EXPECT_FALSE(Has(second, "second start")) << "no frame ran\n" << second.output;
}

TEST_F(AppTest, TheStoreFileKeepsWritesBetweenRuns) {
  // This is the one test that names a real store file, since :memory: would be lost between the
  // runs. The path is quoted here already and must not be quoted again in args.
  std::string store = Quoted((dir_ / "settings.db").string());
  std::string write = Script("write.drive", "set store \"Best Time\" 42\n");
  // The key that was never written must read as absent, so the second run cannot pass on a store
  // that answers every key alike.
  std::string read = Script("read.drive", "expect store \"Best Time\" == 42\nexpect store Other == absent\n");
  std::string args = " --seed 1 --assets " + Quoted(kGoodAssets) + " --store " + store;
  Result w = Rotwatch("--drive " + Quoted(write) + args);
  // An assertion rather than an expectation, because the reading run means nothing if the writing
  // run failed.
  ASSERT_EQ(w.status, 0) << w.output;
  Result r = Rotwatch("--drive " + Quoted(read) + args);
  EXPECT_EQ(r.status, 0) << r.output;
}

TEST_F(AppTest, TheSameScriptGivesTheSameOutput) {
  for (const char* name : {"lifecycle.drive", "timescale.drive", "background_load.drive"}) {
    std::string script = kTests + "/drive/" + name;
    Result a = Rotwatch("--drive " + Quoted(script) + " --store :memory: --seed 1");
    Result b = Rotwatch("--drive " + Quoted(script) + " --store :memory: --seed 1");
    EXPECT_EQ(a.status, 0) << name << a.output;
    // Two empty outputs would compare equal, so the run must also have printed something before
    // the comparison proves that it repeats.
    EXPECT_FALSE(a.output.empty()) << name;
    EXPECT_EQ(a.output, b.output) << name;
  }
}

TEST_F(AppTest, ScreenshotWithoutARendererIsBadUsage) {
  std::string png = (dir_ / "shot.png").string();
  // The result depends on the build, so both outcomes are accepted, but each in full: status 0
  // needs the picture on disk, and any other status must be 2 with the reason.
  Result r = test::RotwatchRendering("--fixtures --assets " + Quoted(kGoodAssets) + " --store :memory: --headless --frames 1 --screenshot " +
                                     Quoted(png));
  // A build with the desktop front end renders offscreen; one without says why it cannot.
  if (r.status == 0) {
    EXPECT_TRUE(fs::exists(png)) << r.output;
  } else {
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_TRUE(Has(r, "--screenshot needs a renderer")) << r.output;
  }
}

}  // namespace
}  // namespace rw
