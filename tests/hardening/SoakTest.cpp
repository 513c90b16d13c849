// The main flow played over and over in one headless drive run (soak_loop.drive: menus, shop,
// level grid, a mission won, Next, a mission lost on time, Restart, back to the menu). The
// heap in use, taken at the same point of every loop, must stop growing once the first loops
// have warmed up, and no engine diagnostic may appear. A second soak fights a mission through
// the real controls over and over (drive/mission_by_input.drive: clicks, mouse look, fire,
// reloads against the level's zombies). By default a few loops;
// ROTWATCH_SOAK_MINUTES asks for at least that much game time (scripts/soak runs it under the
// sanitizers).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's count of bytes in live allocations (GCC ships no header for it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

#include "engine/app/App.h"
#include "engine/core/World.h"
#include "engine/drive/DriveCommands.h"
#include "platform/Log.h"
#include "progress/RegisterGameTypes.h"

namespace {

namespace fs = std::filesystem;

// Loops before memory is compared: the first ones fill caches, pools and the asset library.
constexpr int kWarmLoops = 2;
// Allowed heap growth in the typical loop after warming up. The sanitizer runtime counts live
// bytes exactly, so one loop past the warm ones shows a leak; malloc's figure wanders by some
// hundreds of bytes, so more loops are taken, where only a real leak (a scene's worth of objects
// is tens of kilobytes) stands out.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kShortLoops = kWarmLoops + 1;
constexpr double kGrowthBytesPerLoop = 0;
#else
constexpr int kShortLoops = kWarmLoops + 4;
constexpr double kGrowthBytesPerLoop = 1024;
#endif
// Containers that keep their capacity grow when a loop sets a new peak of what they hold: the
// physics solver's pools by some bytes, the broadphase's pair cache by doubling. Growth past this
// counts as a step.
constexpr double kStepBytes = 1024;
constexpr double kFrameSeconds = 1.0 / 60.0;

std::size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

struct Sample {
  long long frame = 0;
  std::size_t heap = 0;
};

// Keeps engine diagnostics only, so that the soak's own bookkeeping stays flat.
class DiagnosticSink final : public rw::LogSink {
 public:
  void Write(const rw::LogLine& line) override {
    if (line.kind != rw::LogKind::Engine) return;
    ++count;
    if (first.size() < 10) first.push_back(line.text);
  }
  int count = 0;
  std::vector<std::string> first;
};

// The game's standard output goes nowhere for the length of a run.
class Silence {
 public:
  Silence() : saved_(dup(STDOUT_FILENO)) {
    std::cout.flush();
    std::fflush(stdout);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    close(null);
  }
  ~Silence() {
    std::cout.flush();
    std::fflush(stdout);
    dup2(saved_, STDOUT_FILENO);
    close(saved_);
  }

 private:
  int saved_;
};

class SoakTest : public ::testing::Test {
 protected:
  SoakTest() : dir_(fs::temp_directory_path() / ("rotwatch-soak-" + std::to_string(getpid()))) {
    fs::create_directories(dir_);
    rw::RegisterAllTypes();
    rw::DriveCommands::Register("soakmark", [this](rw::DriveContext& ctx) {
      samples_.push_back({ctx.world.Time().frame, HeapInUse()});
      return std::string();
    });
  }
  ~SoakTest() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
 public:
  // Runs the loop body `loops` times in one drive run, marking the start of each loop and the end.
  int Play(int loops) {
    std::ifstream in(fs::path(ROTWATCH_TEST_DIR) / "hardening" / "soak_loop.drive");
    std::ostringstream body;
    body << in.rdbuf();
    return PlayBody(body.str(), loops);
  }
  int PlayMission(int loops) {
    std::ifstream in(fs::path(ROTWATCH_TEST_DIR) / "drive" / "mission_by_input.drive");
    std::ostringstream body;
    // Each loop starts from the same store and seed, so that every loop fights alike.
    body << "store clear\nset timescale 1\nseed 1\n" << in.rdbuf() << "\nwindowed off\n";
    return PlayBody(body.str(), loops);
  }
  int PlayBot(int loops) {
    std::ifstream in(fs::path(ROTWATCH_TEST_DIR) / "drive" / "autoplay_from_main_menu.drive");
    std::ostringstream body;
    body << "seed 1\n" << in.rdbuf() << "\nautoplay off\n";
    return PlayBody(body.str(), loops);
  }
  int PlayBody(const std::string& body, int loops) {
    std::ostringstream script;
    for (int i = 0; i < loops; ++i) script << "soakmark\n" << body << "\n";
    script << "soakmark\n";
    const fs::path path = dir_ / "soak.drive";
    std::ofstream(path) << script.str();

    rw::AppOptions o;
    o.drive = path.string();
    o.store = ":memory:";
    o.seed = 1;
    o.assetsDir = ROTWATCH_ASSETS_DIR;
    samples_.clear();
    samples_.reserve(static_cast<std::size_t>(loops) + 1);  // so that the samples are not counted as growth
    Silence quiet;
    return rw::RunApp(o, {});
  }

 protected:
  void Soak(int (SoakTest::*play)(int));
  fs::path dir_;
  std::vector<Sample> samples_;
};

void SoakTest::Soak(int (SoakTest::*play)(int)) {
#if !defined(__SANITIZE_ADDRESS__)
  // malloc counts the chunks its per-thread caches hold as in use, and those fill over many loops
  // as threads come and go: without the caches the figure is what the game holds. ctest turns them
  // off; a run started by hand runs the test again in a process of its own without them.
  const char* tunables = std::getenv("GLIBC_TUNABLES");
  if (!tunables || !std::strstr(tunables, "tcache_count=0")) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string command = "GLIBC_TUNABLES=glibc.malloc.tcache_count=0 '" + self + "' --gtest_filter=" +
                                info->test_suite_name() + "." + info->name();
    std::fflush(stdout);
    EXPECT_EQ(std::system(command.c_str()), 0) << "the soak without malloc's thread caches failed (above)";
    return;
  }
#endif
  DiagnosticSink diagnostics;
  rw::Log::AddSink(&diagnostics);
  int loops = kShortLoops;
  if (const char* minutes = std::getenv("ROTWATCH_SOAK_MINUTES")) {
    // One loop first, to learn how much game time a loop takes.
    ASSERT_EQ((this->*play)(1), 0);
    ASSERT_EQ(samples_.size(), 2u);
    const double loopSeconds = static_cast<double>(samples_[1].frame - samples_[0].frame) * kFrameSeconds;
    loops = std::max(kWarmLoops + 3, static_cast<int>(std::ceil(std::atof(minutes) * 60 / loopSeconds)));
  }
  const int status = (this->*play)(loops);
  rw::Log::RemoveSink(&diagnostics);
  ASSERT_EQ(status, 0) << "the soak's drive run failed; run its loop's drive script alone to see where";
  ASSERT_EQ(samples_.size(), static_cast<std::size_t>(loops) + 1);
  EXPECT_EQ(diagnostics.count, 0);
  for (const std::string& d : diagnostics.first) ADD_FAILURE() << "diagnostic: " << d;

  const auto& s = samples_;
  const std::size_t warm = static_cast<std::size_t>(kWarmLoops);
  std::printf("[ soak     ] loop  game-min  heap-bytes  change\n");
  for (std::size_t i = 0; i < s.size(); ++i)
    std::printf("[ soak     ] %4zu  %8.1f  %10zu  %+lld\n", i, static_cast<double>(s[i].frame) * kFrameSeconds / 60,
                s[i].heap, i == 0 ? 0LL : static_cast<long long>(s[i].heap) - static_cast<long long>(s[i - 1].heap));
  const double perLoop = (static_cast<double>(s.back().heap) - static_cast<double>(s[warm].heap)) /
                         static_cast<double>(s.size() - 1 - warm);
  // A leak grows the heap in every loop, so the typical loop's change is the figure. Capacity
  // grows only when a loop sets a new peak, in steps that get rarer; those are allowed in at most
  // a quarter of the loops.
  std::vector<long long> changes;
  for (std::size_t i = warm + 1; i < s.size(); ++i)
    changes.push_back(static_cast<long long>(s[i].heap) - static_cast<long long>(s[i - 1].heap));
  std::vector<long long> sorted = changes;
  std::sort(sorted.begin(), sorted.end());
  const double median = sorted.size() % 2 ? static_cast<double>(sorted[sorted.size() / 2])
                                          : (sorted[sorted.size() / 2 - 1] + sorted[sorted.size() / 2]) / 2.0;
  const auto steps = std::count_if(changes.begin(), changes.end(),
                                   [](long long c) { return static_cast<double>(c) > kStepBytes; });
  std::printf("[ soak     ] %d loops, %.1f game minutes: after loop %zu, %+.1f bytes of heap a loop on average, "
              "%+.1f in the median loop, %lld loops with a step\n",
              loops, static_cast<double>(s.back().frame) * kFrameSeconds / 60, warm, perLoop, median,
              static_cast<long long>(steps));
  EXPECT_LE(median, kGrowthBytesPerLoop);
  EXPECT_LE(static_cast<std::size_t>(steps), std::max<std::size_t>(1, changes.size() / 4));
}

TEST_F(SoakTest, MainFlowOverAndOverKeepsTheHeapLevelAndWritesNoDiagnostic) { Soak(&SoakTest::Play); }

// Its zombies, bodies and ragdolls take more loops to warm up than a suite run has: it runs in
// the long soak (scripts/soak) only.
TEST_F(SoakTest, AMissionFoughtThroughTheControlsOverAndOverKeepsTheHeapLevel) {
  if (!std::getenv("ROTWATCH_SOAK_MINUTES")) GTEST_SKIP() << "the long soak only (scripts/soak)";
  Soak(&SoakTest::PlayMission);
}

// The autoplay bot's whole way from the main menu through a won level, over and over; the long
// soak only, as above.
TEST_F(SoakTest, TheBotsWayThroughALevelOverAndOverKeepsTheHeapLevel) {
  if (!std::getenv("ROTWATCH_SOAK_MINUTES")) GTEST_SKIP() << "the long soak only (scripts/soak)";
  Soak(&SoakTest::PlayBot);
}

}  // namespace
