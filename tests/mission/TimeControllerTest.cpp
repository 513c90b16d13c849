// The mission timer: its display, its holds and the time-up hand-over.
#include "mission/MissionFixture.h"

namespace rw {
namespace {

// Seconds are cut, not rounded, so 69.99 reads 01:09. The minutes get a fixed leading zero, which
// makes ten minutes 010:00. Cutting toward zero also keeps a slight overshoot such as -0.5 at
// 00:00.
TEST(TimeControllerDisplayTest, MinutesAfterAZeroAndTwoDigitSeconds) {
  struct Case {
    float t;
    const char* shown;
  };
  for (const Case& c : {Case{125.3f, "02:05"}, Case{45, "00:45"}, Case{600, "010:00"}, Case{90, "01:30"},
                        Case{69.99f, "01:09"}, Case{0.99f, "00:00"}, Case{0.5f, "00:00"}, Case{0, "00:00"},
                        Case{-0.5f, "00:00"}, Case{-0.99f, "00:00"}})
    EXPECT_EQ(TimeController::Display(c.t), c.shown) << c.t;
}

class TimeControllerTest : public test::MissionTest {
 protected:
  void SetUp() override {
    Load("Mission.json");
    Frames(1);
    RunFor(0.6);
    GameManager1::instance->StartGame();
    timer = TimeController::instance.Get();
  }
  // The countdown itself, which tests also write through FieldOf to shorten the wait.
  float Left() { return FieldOf<float>(*timer, "timeToCompleteLevel"); }
  TimeController* timer = nullptr;
};

// Both holds are tried: the pause button for 60 s, far longer than the 20 s left, and then the
// static flag alone.
TEST_F(TimeControllerTest, PausingHoldsTheTimeLeft) {
  FieldOf<float>(*timer, "timeToCompleteLevel") = 20;
  GameManager1::instance->OnTapPause();
  RunFor(60);
  GameManager1::instance->OnTapResume();
  EXPECT_FLOAT_EQ(Left(), 20);
  TimeController::isGamePaused = true;
  RunFor(2);
  EXPECT_FLOAT_EQ(Left(), 20);
  TimeController::isGamePaused = false;
  RunFor(1);
  EXPECT_NEAR(Left(), 19, 0.02);
  EXPECT_NEAR(timer->remainingTime, 19, 0.02);
}

TEST_F(TimeControllerTest, TimeUpOnceThenAgainAfterTheRestartAtTenSeconds) {
  FieldOf<float>(*timer, "timeToCompleteLevel") = 0.5f;
  RunFor(0.55);
  EXPECT_TRUE(TimeController::isTimeOver);
  EXPECT_TRUE(Named("TimeUp").ActiveSelf());
  EXPECT_EQ(timer->TimeUptext->text, "Time's Up You Are Late ");
  EXPECT_EQ(timer->timecounterText->text, "00:00");
  EXPECT_TRUE(GameManager1::instance->IsCallPending("OnFail"));
  EXPECT_LT(timer->remainingTime, 0);
  // The last step may overshoot zero by at most one frame, 1/60 s or about 0.017.
  EXPECT_GT(timer->remainingTime, -0.02f);
  // The countdown stopped below zero.
  RunFor(1);
  EXPECT_GT(timer->remainingTime, -0.02f);

  // Removes the first time-up's OnFail, so the later check proves that the second one queued its
  // own.
  GameManager1::instance->CancelCalls();
  timer->starton_failtime();
  EXPECT_FALSE(TimeController::isTimeOver);
  Frames(1);
  // Since fractions are cut, 9.98 would read 00:09; the first frame still shows the full ten.
  EXPECT_EQ(timer->timecounterText->text, "00:10");
  RunFor(10.1);
  EXPECT_TRUE(TimeController::isTimeOver);
  EXPECT_TRUE(GameManager1::instance->IsCallPending("OnFail"));
  RunFor(5.1);
  EXPECT_TRUE(GameDialogs::instance->failedPanel->ActiveSelf());
}

TEST_F(TimeControllerTest, AttackModeOnceTenSecondsHavePassed) {
  EXPECT_FALSE(TimeController::isAttackMode);
  RunFor(9.3);  // 0.5 s of the intro already passed
  EXPECT_FALSE(TimeController::isAttackMode);
  // 0.5 + 9.3 = 9.8 s was still short of ten; this brings it to 10.1.
  RunFor(0.3);
  EXPECT_TRUE(TimeController::isAttackMode);
}

TEST_F(TimeControllerTest, ALevelWithoutAnAllowanceTimesOutAtOnce) {
  TimeController::isTimeOver = true;  // as a previous scene left it
  timer->timeToCompleteLevels.resize(3);
  GlobalScripts::CurrLevelIndex = 5;
  // Clears the allowance SetUp's level loaded. Index 5 lies past the three entries left, so
  // nothing replaces the zero and the next frame is already time-up.
  FieldOf<float>(*timer, "timeToCompleteLevel") = 0;
  tw.world.Guard(*timer, "OnStart", [&] { timer->OnStart(); });
  EXPECT_FALSE(TimeController::isTimeOver);
  Frames(1);
  EXPECT_TRUE(TimeController::isTimeOver);
  EXPECT_TRUE(GameManager1::instance->IsCallPending("OnFail"));
}

// Delay opens the failed panel right after its own 2 s, without the further 5 s or so that a
// queued OnFail takes.
TEST_F(TimeControllerTest, TheDelayRoutineFailsTheMissionAfterItsWait) {
  timer->StartRoutine(timer->Delay(2));
  RunFor(1.9);
  EXPECT_FALSE(GameDialogs::instance->failedPanel->ActiveSelf());
  RunFor(0.2);
  EXPECT_TRUE(GameDialogs::instance->failedPanel->ActiveSelf());
}

}  // namespace
}  // namespace rw
