// Recording and replaying runs: the drive lines a recording relies on (seed, dt, step, windowed,
// mouse, scroll), what the recorder writes, and a mission recorded in one run of the game and
// replayed in another.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/Recorder.h"
#include "engine/drive/DriveFixtures.h"
#include "engine/drive/Driver.h"
#include "engine/io/EngineIo.h"
#include "engine/store/SettingsDb.h"
#include "platform/Random.h"
#include "support/RunRotwatch.h"
#include "support/TestSupport.h"

namespace rw {
namespace {

namespace fs = std::filesystem;

// Gives each test a world with engine I/O and a scratch directory. The process id in its name
// keeps test processes that run side by side out of each other's files.
class ReplayTest : public ::testing::Test {
 protected:
  ReplayTest() : dir_(fs::temp_directory_path() / ("rotwatch-replay-" + std::to_string(getpid()))) {
    fs::create_directories(dir_);
    RegisterDriveLanguage(Registry::Get());
    tw_.world.Install<EngineIo>();
  }
  ~ReplayTest() override {
    // With an error code a failed removal is ignored, where the other overload would throw out of
    // a destructor.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::string File(const std::string& name) const { return (dir_ / name).string(); }
  // Binary mode keeps the bytes as written, for comparing a recording exactly. A file that cannot
  // be opened reads as empty text.
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The game's own log lines in a run's output: not the engine's, not the drive language's.
  static std::vector<std::string> GameLines(const std::string& output) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    // rfind from position 0 can match only at the start, so a line with the mark further on is
    // kept.
    for (std::string line; std::getline(in, line);)
      if (line.rfind("[engine]", 0) != 0) lines.push_back(line);
    return lines;
  }
  static std::vector<std::pair<std::string, std::int32_t>> StoreOf(const std::string& path) {
    return SettingsDb::Open(path)->Entries();
  }
  // A driver over a bare world whose frames take the step they are given.
  int Drive(const std::string& script, bool canStep = true) {
    // Only the output is cleared for each script. steps_ keeps growing over the calls of one test.
    out_.str("");
    DriveSetup setup;
    // The script is handed to Run as text, and no file of this name is written.
    setup.scriptPath = File("inline.drive");
    setup.frame = [this] { return FrameAt(1.0 / 60); };
    setup.out = &out_;
    // Without frameAt the driver has only the fixed frame, and a script's step line must fail.
    if (canStep) setup.frameAt = [this](double s) { return FrameAt(s); };
    Driver driver(tw_.world, setup);
    return driver.Run(script);
  }
  bool FrameAt(double s) {
    tw_.world.Frame(s);
    steps_.push_back(s);
    return true;
  }

  fs::path dir_;
  test::TestWorld tw_;
  std::ostringstream out_;
  std::vector<double> steps_;
};

TEST_F(ReplayTest, StepsAndSeedsAreTheScriptsToSet) {
  ASSERT_EQ(Drive("dt 0.05\nframes 2\nstep 0.01 0.02\nwait 0.1\nwindowed on"), 0) << out_.str();
  // frames 2 takes the dt of 0.05 twice, step gives 0.01 and 0.02 for one frame each, and wait 0.1
  // is back at dt and needs two frames of 0.05.
  EXPECT_EQ(steps_, (std::vector<double>{0.05, 0.05, 0.01, 0.02, 0.05, 0.05}));
  EXPECT_TRUE(tw_.world.Options().hasWindow);
  ASSERT_EQ(Drive("windowed off\nseed 7"), 0);
  EXPECT_FALSE(tw_.world.Options().hasWindow);
  // The script seeds the same shared generator that the test draws from, so the first draw after
  // each run must match.
  const float first = Random::Value();
  ASSERT_EQ(Drive("seed 7"), 0);
  EXPECT_EQ(Random::Value(), first);

  struct Case {
    const char* line;
    const char* message;
  } cases[] = {
      {"dt 0", "dt takes seconds above 0"},
      {"dt -1", "dt takes seconds above 0"},
      {"dt", "dt takes seconds: dt 0.0166667"},
      {"step", "step takes the seconds of each frame"},
      {"step 0.1 x", "step takes seconds, 0 or more, not \"x\""},
      {"seed -1", "seed takes a whole number"},
      {"seed 1.5", "seed takes a whole number"},
      {"windowed maybe", "windowed takes on or off"},
      {"mouse down 3", "the mouse buttons are 0 (left), 1 (right) and 2 (middle), not 3"},
      {"mouse left 0", "usage: mouse move X Y, or mouse down|up BUTTON"},
      {"mouse move 1", "usage: mouse move X Y"},
      {"scroll 1", "usage: scroll DX DY"},
  };
  for (const Case& c : cases) {
    // A bad line ends the run with status 2 and its message in the output.
    EXPECT_EQ(Drive(c.line), 2) << c.line;
    EXPECT_NE(out_.str().find(c.message), std::string::npos) << c.line << "\n" << out_.str();
  }
  EXPECT_EQ(Drive("step 0.1", false), 2);
  EXPECT_NE(out_.str().find("this run cannot set the step of its frames"), std::string::npos) << out_.str();
}

TEST_F(ReplayTest, TheRecorderWritesInputBeforeItsFrameAndLeavesOutTheGamesOwn) {
  std::string error;
  const std::string path = File("r.drive");
  auto r = Recorder::Open(path, error);
  ASSERT_TRUE(r) << error;
  auto db = SettingsDb::Open(":memory:");
  // A space and, below, inner quotes in the keys test how the recorder quotes and escapes names.
  db->Set("Game Type", 2);
  db->Set("Say \"hi\"", -5);
  RecordingStart start;
  start.seed = 99;
  start.step = 1.0 / 60;
  start.windowed = true;
  start.store = db.get();
  r->Begin(start);
  // Frame returns the step the run has to use. Two frames at the starting step are written
  // together as "frames 2".
  EXPECT_EQ(r->Frame(1.0 / 60), 1.0 / 60);
  EXPECT_EQ(r->Frame(1.0 / 60), 1.0 / 60);
  r->Fed({InputFeed::Kind::Key, "F9", 0, 0, {}, {}, 0, true});  // the recorder's own key
  r->Fed({InputFeed::Kind::Key, "Left Shift", 0, 0, {}, {}, 0, true});
  // 640.25 is exact in a float, but 0.1f is not: widened to double it is written as
  // 0.10000000149011612, which reads back to the same float.
  r->Fed({InputFeed::Kind::MouseMove, {}, 0, 0, {}, {640.25f, 0.1f}});
  r->Fed({InputFeed::Kind::Screen, {}, 1280, 720});  // unchanged: nothing to write
  // The step is rounded to six decimals and the rounded value returned, so the recorded run takes
  // the very step its replay will read. The input fed before this call is written ahead of the
  // step line.
  EXPECT_EQ(r->Frame(0.0171234567), 0.017123);
  r->SetMuted(true);
  r->Fed({InputFeed::Kind::Button, "Fire1", 0, 0, {}, {}, 0, true});  // fed by the game in a frame
  r->SetMuted(false);
  // The muted button wrote nothing in between, so this frame joins the open step line: "step
  // 0.017123 0.02".
  EXPECT_EQ(r->Frame(0.02), 0.02);
  // A step line is on disk before the recording closes: a run that dies keeps its last frames.
  EXPECT_NE(Read(path).find("step 0.017123 0.02"), std::string::npos) << Read(path);
  r->Fed({InputFeed::Kind::Touch, {}, 2, 0, TouchPhase::Ended, {10, 20}});
  r->Line("quit");
  ASSERT_TRUE(r->Close());
  // Comparing the whole file also proves what is absent: F9, Fire1 and a second screen line.
  EXPECT_EQ(Read(path),
            "# A recorded run of rotwatch. Replay it with: rotwatch --drive FILE\n"
            "seed 99\n"
            "dt 0.016666666666666666\n"
            "windowed on\n"
            "screen 1280 720\n"
            "store clear\n"
            "set store \"Game Type\" 2\n"
            "set store \"Say \\\"hi\\\"\" -5\n"
            "frames 2\n"
            "key down \"Left Shift\"\n"
            "mouse move 640.25 0.10000000149011612\n"
            "step 0.017123 0.02\n"
            "touch 2 ended 10 20\n"
            "quit\n");
}

TEST_F(ReplayTest, AMissionRecordedInOneRunReplaysInAnotherToTheSameLogStoreAndDialog) {
  const std::string script = std::string(ROTWATCH_TEST_DIR) + "/drive/mission_by_input.drive";
  const std::string recording = File("mission.drive");
  // The recorded run and the replay get separate stores, so the replay cannot find the first run's
  // results already saved.
  test::Result played = test::Rotwatch("--drive " + test::Quoted(script) + " --record " + test::Quoted(recording) +
                                       " --store " + test::Quoted(File("played.db")) + " --seed 7");
  ASSERT_EQ(played.status, 0) << played.output;
  const std::string recorded = Read(recording);
  EXPECT_NE(recorded.find("seed 7\n"), std::string::npos);
  EXPECT_NE(recorded.find("mouse down 0\n"), std::string::npos);
  EXPECT_NE(recorded.find("step 0.0171 0.0158"), std::string::npos);
  // The script's own checks are not recorded. Only what acts on the run is.
  EXPECT_EQ(recorded.find("expect"), std::string::npos);

  // The replay's own checks: the dialog the mission ended on.
  std::ofstream(recording, std::ios::app) << "expect GameDialogs.successPanel.active == true\n"
                                             "expect GameDialogs.failedPanel.active == false\n";
  // No --seed is given, since the recording carries it. A failed expect appended above would show
  // in the exit status.
  test::Result replayed = test::Rotwatch("--drive " + test::Quoted(recording) + " --store " + test::Quoted(File("replayed.db")));
  ASSERT_EQ(replayed.status, 0) << replayed.output;

  const std::vector<std::string> log = GameLines(played.output);
  EXPECT_EQ(GameLines(replayed.output), log);
  // Equal logs could also come from two runs that failed alike. This line, spelled as the game
  // logs it, shows the mission was won.
  EXPECT_NE(std::find(log.begin(), log.end(), "misionsucess"), log.end());
  const auto store = StoreOf(File("played.db"));
  EXPECT_EQ(StoreOf(File("replayed.db")), store);
  // Likewise two empty stores would be equal, so the score must be present and above 0.
  bool credited = false;
  for (const auto& [key, value] : store)
    if (key == "LevelScore") credited = value > 0;
  EXPECT_TRUE(credited);
}

// The bot's key and its drive line are part of what a recording repeats: a run handed to the bot
// by F8, and handed back by a line, replays to the same end.
TEST_F(ReplayTest, ARunPlayedByTheBotReplaysToTheSameLogStoreAndDialog) {
  const std::string script = File("bot.drive");
  // F8 hands the run to the bot, which has 40 seconds to finish the mission before the script
  // takes control back.
  std::ofstream(script) << "set store \"Mode1\" 1\n"
                           "load \"GamePlay 1\"\n"
                           "frames 2\n"
                           "key press F8\n"
                           "wait 40\n"
                           "expect GameDialogs.successPanel.active == true\n"
                           "autoplay off\n"
                           "wait 1\n";
  const std::string recording = File("bot-recorded.drive");
  test::Result played = test::Rotwatch("--drive " + test::Quoted(script) + " --record " + test::Quoted(recording) +
                                       " --store " + test::Quoted(File("bot-played.db")) + " --seed 3");
  ASSERT_EQ(played.status, 0) << played.output;
  const std::string recorded = Read(recording);
  EXPECT_NE(recorded.find("key press \"F8\"\n"), std::string::npos) << recorded;
  // The leading newline makes sure the command stands at the start of a line of its own.
  EXPECT_NE(recorded.find("\nautoplay off\n"), std::string::npos) << recorded;

  std::ofstream(recording, std::ios::app) << "expect GameDialogs.successPanel.active == true\n";
  test::Result replayed =
      test::Rotwatch("--drive " + test::Quoted(recording) + " --store " + test::Quoted(File("bot-replayed.db")));
  ASSERT_EQ(replayed.status, 0) << replayed.output;
  const std::vector<std::string> log = GameLines(played.output);
  EXPECT_EQ(GameLines(replayed.output), log);
  EXPECT_NE(std::find(log.begin(), log.end(), "misionsucess"), log.end());
  // The replay began with a fresh store, so equal entries show that the recorded "set store" and
  // the bot's play were both repeated.
  EXPECT_EQ(StoreOf(File("bot-replayed.db")), StoreOf(File("bot-played.db")));
}

}  // namespace
}  // namespace rw
