// The window game quits on SIGINT and SIGTERM as it does when its window is closed: the quit
// hooks run and what they save is in the store.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/store/SettingsDb.h"
#include "support/RunRotwatch.h"

namespace rw {
namespace {

namespace fs = std::filesystem;
using test::Quoted;

TEST(WindowQuitTest, SigintAndSigtermQuitLikeClosingTheWindow) {
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  const fs::path dir = fs::temp_directory_path() / ("rotwatch-quit-" + std::to_string(getpid()));
  fs::create_directories(dir);
  for (const char* signal : {"INT", "TERM"}) {
    const std::string store = (dir / (std::string(signal) + ".db")).string();
    SettingsDb::Open(store)->Set("Mode1", 1);
    const std::string log = (dir / (std::string(signal) + ".log")).string();
    // Started in the background by a shell, as a launcher or a terminal's `&` does: SIGINT
    // comes in ignored. Signalled once the mission's scene is up. Its display is looked for away
    // from where the suite's other virtual displays start, so that two runs do not pick one.
    const std::string inner = Quoted(ROTWATCH_BINARY) + " --scene 'GamePlay 1' --store " + Quoted(store) + " > " +
                              Quoted(log) + " 2>&1 & pid=$!; for i in $(seq 600); do grep -q 'Level is' " +
                              Quoted(log) + " && break; sleep 0.1; done; kill -" + signal +
                              " $pid; wait $pid; echo exit=$?";
    test::Result r = test::RunCommand(test::RenderingEnv() + " timeout 120 xvfb-run -a -n " + std::to_string(200 + getpid() % 500) +
                                      " -s '-screen 0 1280x720x24' sh -c " +
                                      Quoted(inner));
    std::ifstream in(log);
    const std::string printed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (printed.find("no window front end in this build") != std::string::npos) GTEST_SKIP();
    EXPECT_NE(r.output.find("exit=0"), std::string::npos) << signal << ": " << r.output << printed;
    EXPECT_EQ(SettingsDb::Open(store)->Get("InventoryStoredToLoad"), 1) << signal;
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace rw
