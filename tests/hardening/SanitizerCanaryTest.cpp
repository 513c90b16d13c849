// The sanitizer build must stop on the undefined operations that the numeric helpers exist to
// avoid, and must report leaks; a build that silently lost one of these checks would pass every
// other test while proving nothing. Only compiled into sanitizer builds.
#if defined(__SANITIZE_ADDRESS__)

#include <gtest/gtest.h>
#include <sanitizer/common_interface_defs.h>
#include <sanitizer/lsan_interface.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <thread>

namespace {

// scripts/test sends reports to files so that a finding in a child process cannot hide behind an
// expected exit status; the death test's child reports where the test can see it.
void ReportToStderr() { __sanitizer_set_report_path("stderr"); }

volatile int gInt = 0;
volatile double gDouble = 0;

int SignedOverflow() {
  gInt = INT_MAX;
  return gInt + 1;
}
int ShiftTooFar() {
  gInt = 32;
  return 1 << gInt;
}
int FloatToIntOutOfRange() {
  gDouble = 1e10;
  return static_cast<int>(gDouble);
}
int NanToInt() {
  gDouble = __builtin_nan("");
  return static_cast<int>(gDouble);
}
int DivideByZero() {
  gInt = 0;
  return 7 / gInt;
}

TEST(SanitizerCanaryDeathTest, UndefinedArithmeticStopsTheRun) {
  const struct {
    int (*run)();
    const char* report;
  } cases[] = {
      {SignedOverflow, "signed integer overflow"},
      {ShiftTooFar, "shift exponent 32 is too large"},
      {FloatToIntOutOfRange, "is outside the range of representable values of type 'int'"},
      {NanToInt, "is outside the range of representable values of type 'int'"},
      {DivideByZero, "division by zero"},
  };
  for (const auto& c : cases) {
    EXPECT_DEATH(
        {
          ReportToStderr();
          gInt = c.run();
        },
        c.report);
  }
}

TEST(SanitizerCanaryDeathTest, LeaksAreReported) {
  EXPECT_EXIT(
      {
        ReportToStderr();
        // Allocated on a thread that has ended, so no stale copy on a live stack can keep it reachable.
        std::thread([] {
          void* volatile lost = std::malloc(48);
          lost = nullptr;
        }).join();
        _exit(__lsan_do_recoverable_leak_check() != 0 ? 0 : 3);
      },
      ::testing::ExitedWithCode(0), "detected memory leaks");
}

}  // namespace

#endif
