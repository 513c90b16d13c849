// Progress survives the game being killed. The game runs headless as a child process through a
// drive script that buys in the shop and wins missions (the success dialog pays), printing a
// step marker once each step's writes have returned. It is killed with SIGKILL at random
// moments; after each kill the store must open cleanly and hold, for every tracked key, what
// the last acknowledged step left or what the step in flight wrote.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/store/SettingsDb.h"
#include "platform/Log.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Each game process under the sanitizers runs some twenty times slower; there the kills show
// that killing is clean, and the normal build shows it over many points.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kKills = 10;
#else
constexpr int kKills = 200;
#endif
constexpr int kRounds = 4;

// ROTWATCH_KILLS asks for a longer run than the suite's.
int Kills() {
  const char* asked = std::getenv("ROTWATCH_KILLS");
  return asked != nullptr && std::atoi(asked) > 0 ? std::atoi(asked) : kKills;
}

const std::vector<std::string> kKeys = {"LevelScore", "TotalScore", "Snipper", "Count1", "Count0", "Buy",
                                        "Tank1", "InventoryStoredToLoad", "RateSeen"};

using State = std::map<std::string, std::optional<std::int32_t>>;

std::string Marker(int step) { return "\"step " + std::to_string(step) + "\""; }

// Every step writes each key at most once, so a kill inside a step leaves each key at its value
// before the step or after it.
std::string Script() {
  std::ostringstream s;
  int step = 0;
  auto end = [&] {
    s << "echo " << Marker(step++) << "\n";
    for (const std::string& k : kKeys) s << "echo store \"" << k << "\"\n";
  };
  s << "store clear\n";
  end();
  s << "set store \"LevelScore\" 5000\nset store \"Mode1\" 1\nset store \"Tank1\" 1\n"
       "set GlobalScripts.CurrLevelIndex 0\nset timescale 1\n";
  end();
  for (int round = 0; round < kRounds; ++round) {
    s << "set store \"Snipper\" 0\nset store \"Count1\" 0\n";
    end();
    s << "load \"WeaponSlection\"\nframes 1\npress NextWeapon\npress BuyButton\nexpect store \"Snipper\" == 1\n";
    end();
    s << "set GlobalScripts.CurrLevelIndex 0\nset GlobalScripts.remaingHealth 80\nset timescale 1\nload \"GamePlay 1\"\nwait 0.6\npress PlayButton\n"
         "call LevelIntro.EndIt\ncall ObjectiveHandler.EnemyKilled\ncall ObjectiveHandler.EnemyKilled\n"
         "call ObjectiveHandler.EnemyKilled\nwait 5.1\nexpect GameDialogs.successPanel.active == true\n";
    end();
  }
  s << "quit\n";
  end();
  return s.str();
}

struct ChildRun {
  std::string output;
  bool killed = false;
  int status = -1;
  double seconds = 0;
};

// Runs the game with its standard output on a pipe; kills it after killAfter seconds unless it
// has ended by then.
ChildRun Play(const std::vector<std::string>& args, std::optional<double> killAfter) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return {};
  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(pipeFds[1], STDOUT_FILENO);
    close(pipeFds[0]);
    close(pipeFds[1]);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(pipeFds[1]);
  ChildRun run;
  bool open = true;
  char buf[4096];
  auto drain = [&](int timeoutMs) {
    pollfd p{pipeFds[0], POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0) return;
    const ssize_t n = read(pipeFds[0], buf, sizeof buf);
    if (n <= 0) open = false;
    else run.output.append(buf, static_cast<std::size_t>(n));
  };
  if (killAfter) {
    const auto deadline = start + std::chrono::duration<double>(*killAfter);
    while (open && Clock::now() < deadline) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      drain(static_cast<int>(std::max<long long>(left, 0)));
    }
    // Still running: nothing after this point reached the pipe.
    if (open) run.killed = kill(pid, SIGKILL) == 0;
  }
  while (open) drain(-1);
  close(pipeFds[0]);
  int raw = 0;
  waitpid(pid, &raw, 0);
  if (run.killed && !(WIFSIGNALED(raw) && WTERMSIG(raw) == SIGKILL)) run.killed = false;
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return run;
}

// The last step marker in the output (-1 for none) and, per step, the keys' echoed values.
int LastStep(const std::string& output, std::vector<State>* states = nullptr) {
  std::istringstream lines(output);
  int last = -1;
  for (std::string line; std::getline(lines, line);) {
    if (line == Marker(last + 1)) {
      ++last;
      if (states) states->emplace_back();
      continue;
    }
    const std::string prefix = "store \"";
    const std::size_t eq = line.find("\" = ");
    if (!states || last < 0 || line.rfind(prefix, 0) != 0 || eq == std::string::npos) continue;
    const std::string key = line.substr(prefix.size(), eq - prefix.size());
    const std::string value = line.substr(eq + 4);
    (*states)[static_cast<std::size_t>(last)][key] =
        value == "absent" ? std::nullopt : std::optional<std::int32_t>(std::stoi(value));
  }
  return last;
}

std::string Show(const std::optional<std::int32_t>& v) { return v ? std::to_string(*v) : "absent"; }

class CrashSafetyTest : public ::testing::Test {
 protected:
  CrashSafetyTest() : dir_(fs::temp_directory_path() / ("rotwatch-kill-" + std::to_string(getpid()))) {
    fs::create_directories(dir_);
    std::ofstream(dir_ / "writes.drive") << Script();
    // Starting in an empty scene keeps the first scene's own writes out of the steps.
    std::ofstream(dir_ / "empty.json") << R"({ "name": "Empty", "objects": [] })";
  }
  ~CrashSafetyTest() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::vector<std::string> Args(const fs::path& store) const {
    return {ROTWATCH_BINARY, "--drive", (dir_ / "writes.drive").string(), "--store", store.string(), "--seed", "1",
            "--scene", (dir_ / "empty.json").string()};
  }
  // Opens the store as the game would on its next start; it must open as it is, without a word.
  State Reopen(const fs::path& store) {
    rw::CaptureSink log;
    State state;
    auto db = rw::SettingsDb::Open(store.string());
    EXPECT_EQ(db->MovedAsidePath(), "");
    for (const rw::LogLine& l : log.Lines()) ADD_FAILURE() << "store diagnostic after a kill: " << l.text;
    for (const std::string& k : kKeys) state[k] = db->Get(k);
    return state;
  }
  fs::path dir_;
};

TEST_F(CrashSafetyTest, EveryAcknowledgedWriteSurvivesSigkill) {
  const fs::path referenceStore = dir_ / "reference.db";
  const ChildRun reference = Play(Args(referenceStore), std::nullopt);
  std::vector<State> after;  // the tracked keys after each step
  const int steps = LastStep(reference.output, &after) + 1;
  ASSERT_EQ(reference.status, 0) << reference.output;
  ASSERT_EQ(steps, 3 + 3 * kRounds) << reference.output;
  EXPECT_EQ(Reopen(referenceStore), after.back());
  // The first run pays for cold caches; the kill points spread over a warm run's length.
  double seconds = reference.seconds;
  for (int i = 0; i < 2; ++i) {
    fs::remove(referenceStore);
    const ChildRun again = Play(Args(referenceStore), std::nullopt);
    ASSERT_EQ(again.status, 0);
    seconds = std::min(seconds, again.seconds);
  }

  const fs::path store = dir_ / "settings.db";
  std::mt19937 random(20240611);
  // Short of the whole run: a run a little quicker than the reference would end before the kill.
  auto when = [&] { return std::uniform_real_distribution<double>(0.0, 0.9 * seconds)(random); };
  const int wanted = Kills();
  int kills = 0, beforeFirstStep = 0, attempts = 0;
  State before = Reopen(store);
  while (kills < wanted && attempts < wanted * 2) {
    ++attempts;
    const double at = when();
    const ChildRun run = Play(Args(store), at);
    const int acknowledged = LastStep(run.output);
    const State now = Reopen(store);
    if (!run.killed) {
      EXPECT_EQ(run.status, 0) << run.output;
      EXPECT_EQ(now, after.back());
      // On a loaded machine the reference runs can be the slow ones: aim within the quickest.
      seconds = std::min(seconds, run.seconds);
    } else {
      ++kills;
      if (acknowledged < 0) ++beforeFirstStep;
      // What the last acknowledged step left, or what the step in flight wrote.
      const State& done = acknowledged < 0 ? before : after[static_cast<std::size_t>(acknowledged)];
      const State* next = acknowledged + 1 < steps ? &after[static_cast<std::size_t>(acknowledged + 1)] : nullptr;
      for (const std::string& k : kKeys) {
        const bool ok = now.at(k) == done.at(k) || (next && now.at(k) == next->at(k));
        EXPECT_TRUE(ok) << "kill " << kills << " at " << at << " s after step " << acknowledged << ": " << k << " is "
                        << Show(now.at(k)) << ", acknowledged " << Show(done.at(k))
                        << (next ? ", in flight " + Show(next->at(k)) : std::string());
      }
    }
    before = now;
    if (HasFailure()) break;
  }
  EXPECT_EQ(kills, wanted) << "the game ended before most kill points";
  std::cout << "[ kills    ] " << kills << " kills over " << attempts << " runs of " << seconds << " s ("
            << beforeFirstStep << " before the first step); the store opened cleanly after each\n";
}

}  // namespace
