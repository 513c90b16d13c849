// The objective list: kill counts, other objective types, the fade and swap, the highlight
// texts and the shooting kit's shared hit latch.
#include "mission/MissionFixture.h"
#include "platform/UI.h"

namespace rw {
namespace {

// Each test starts from a mission already under way: the scene is loaded, its intro has run and
// StartGame was called. A test may then replace the level with SetLevel, begins the list with
// InitObjeiveMech, and reports kills by hand through EnemyKilled. OnSuccess is checked as a
// pending call, so no test has to wait out its delay unless the panel itself matters.
class ObjectiveHandlerTest : public test::MissionTest {
 protected:
  void SetUp() override {
    Load("Mission.json");
    Frames(1);
    RunFor(0.6);
    GameManager1::instance->StartGame();
    handler = ObjectiveHandler::instance.Get();
    ASSERT_NE(handler, nullptr);
  }
  // disableOnNext marks an object to be hidden when the next objective's objects come; unmarked
  // ones stay. Named throws on an unknown name, so the pointer is never null.
  AssociatedObject Assoc(std::string_view name, bool disableOnNext = false) { return {disableOnNext, &Named(name)}; }
  // Leaves a single level at index 0. Call it before InitObjeiveMech, which shows the first
  // objective's objects and takes the count from them.
  void SetLevel(List<Objective> all) {
    handler->AllObjectives.clear();
    handler->AllObjectives.push_back(Level{std::move(all)});
  }
  bool SuccessPending() const { return GameManager1::instance->IsCallPending("OnSuccess"); }
  Image& Fade() { return *handler->toFade; }

  ObjectiveHandler* handler = nullptr;
};

TEST_F(ObjectiveHandlerTest, OneKillObjectiveOfThreeEndsOnTheThirdReportWithoutAFade) {
  handler->InitObjeiveMech();
  EXPECT_EQ(handler->Enemies, 3);
  EXPECT_TRUE(Named("E1").ActiveSelf());
  EXPECT_TRUE(Named("E3").ActiveSelf());
  handler->EnemyKilled();
  handler->EnemyKilled();
  EXPECT_FALSE(SuccessPending());
  handler->EnemyKilled();
  EXPECT_TRUE(SuccessPending());
  EXPECT_FALSE(Fade().Owner().ActiveSelf());
  EXPECT_FALSE(GameDialogs::instance->PauseBtn->ActiveSelf());
  EXPECT_EQ(Count("Current 1"), 1);

  // Done: later reports change nothing but still re-arm the latch.
  handler->EnemyKilled();
  // The count stays at 0 rather than going to -1.
  EXPECT_EQ(handler->Enemies, 0);
  EXPECT_EQ(handler->Progress, 1);
  EXPECT_TRUE(handler->IsCallPending("setcheck"));
  EXPECT_TRUE(tw.Diagnostics().empty());
  RunFor(5.1);
  EXPECT_TRUE(GameDialogs::instance->successPanel->ActiveSelf());
}

// With nothing to count, Enemies starts at 0 and a single report completes the objective. A Secure
// objective ignores kill reports and moves on through Progressed.
TEST_F(ObjectiveHandlerTest, EmptyKillObjectiveAndSecureObjective) {
  SetLevel({Objective{ObjectiveTypes::Kill, {}}});
  handler->InitObjeiveMech();
  handler->EnemyKilled();
  EXPECT_TRUE(SuccessPending());

  // Drops the first half's pending OnSuccess, which would otherwise make the later SuccessPending
  // check true.
  GameManager1::instance->CancelCalls();
  SetLevel({Objective{ObjectiveTypes::Secure, {Assoc("E4")}}});
  handler->InitObjeiveMech();
  EXPECT_TRUE(Named("E4").ActiveSelf());
  for (int i = 0; i < 5; ++i) handler->EnemyKilled();
  EXPECT_EQ(handler->Progress, 0);
  EXPECT_FALSE(SuccessPending());
  handler->Progressed();
  EXPECT_EQ(handler->Progress, 1);
  EXPECT_TRUE(SuccessPending());
}

// The image's alpha changes by about 1 per second: 0.5 after half a second, the top at 1 s, hidden
// again at 2 s. The checks sit just either side of those points, at 0.95 and 1.05 s, then 1.95 and
// 2.10 s.
TEST_F(ObjectiveHandlerTest, FadeRisesSwapsTheObjectsAtTheTopAndFalls) {
  SetLevel({Objective{ObjectiveTypes::Kill, {Assoc("E1", true), Assoc("E2")}},
            Objective{ObjectiveTypes::Kill, {Assoc("E3"), Assoc("E4"), Assoc("E5")}}});
  handler->InitObjeiveMech();
  handler->EnemyKilled();
  handler->EnemyKilled();
  EXPECT_TRUE(Fade().Owner().ActiveSelf());
  EXPECT_EQ(handler->Enemies, 0);

  RunFor(0.5);
  EXPECT_NEAR(Fade().Alpha(), 0.5f, 0.02f);
  EXPECT_FALSE(Named("E3").ActiveSelf());
  EXPECT_TRUE(Named("E1").ActiveSelf());
  RunFor(0.45);
  EXPECT_FALSE(Named("E3").ActiveSelf());
  RunFor(0.1);
  // At the top: the previous objective's flagged object goes, the new ones come.
  EXPECT_FALSE(Named("E1").ActiveSelf());
  EXPECT_TRUE(Named("E2").ActiveSelf());
  EXPECT_TRUE(Named("E5").ActiveSelf());
  EXPECT_EQ(handler->Enemies, 3);
  RunFor(0.9);
  EXPECT_TRUE(Fade().Owner().ActiveSelf());
  RunFor(0.15);
  EXPECT_FALSE(Fade().Owner().ActiveSelf());
  EXPECT_LE(Fade().Alpha(), 0.0f);
  EXPECT_FALSE(SuccessPending());
}

// The next objective's count is taken at the top of the fade, so at 0.3 s Enemies is still 0. One
// report is then enough to complete an objective that has two objects.
TEST_F(ObjectiveHandlerTest, AReportWhileTheImageRisesCompletesTheNextKillObjectiveAtOnce) {
  SetLevel({Objective{ObjectiveTypes::Kill, {Assoc("E1")}}, Objective{ObjectiveTypes::Kill, {Assoc("E2"), Assoc("E3")}}});
  handler->InitObjeiveMech();
  handler->EnemyKilled();
  RunFor(0.3);
  EXPECT_EQ(handler->Enemies, 0);
  handler->EnemyKilled();
  EXPECT_EQ(handler->Progress, 2);
  EXPECT_TRUE(SuccessPending());
  // The fade still finishes and leaves the image hidden.
  RunFor(2.2);
  EXPECT_FALSE(Fade().Owner().ActiveSelf());
}

// InitObjeiveMech has not been called here. With the flags forced on, a running fade would have
// reached about 0.5 by now.
TEST_F(ObjectiveHandlerTest, TheFadeWaitsForTheListToBegin) {
  FieldOf<bool>(*handler, "fading") = true;
  FieldOf<bool>(*handler, "fadeIn") = true;
  RunFor(0.5);
  EXPECT_EQ(Fade().Alpha(), 0.0f);
}

// The latch is static, so a hit on one target silences the others too. It reopens about 3 s later:
// the hits at 2.9 s are dropped, and the one at 3.1 s takes Enemies from 2 to 1.
TEST_F(ObjectiveHandlerTest, OneLatchForEveryTarget) {
  handler->InitObjeiveMech();
  GameObject& a = CreateObject("TargetA");
  GameObject& b = CreateObject("TargetB");
  auto& ta = a.AddComponent<BulletHitTarget>();
  auto& tb = b.AddComponent<BulletHitTarget>();
  ta.Hit();
  EXPECT_EQ(Count("Its Hit "), 1);
  EXPECT_FALSE(BulletHitTarget::reportLatch);
  EXPECT_EQ(handler->Enemies, 2);
  RunFor(2.9);
  tb.Hit();
  ta.Hit();
  EXPECT_EQ(Count("Its Hit "), 1);
  EXPECT_EQ(handler->Enemies, 2);
  RunFor(0.2);
  EXPECT_EQ(Count("Check= true"), 1);
  tb.Hit();
  EXPECT_EQ(handler->Enemies, 1);
  EXPECT_EQ(tb.reports, 1);
  // A report by another source closes the latch's window too.
  RunFor(3.1);
  handler->EnemyKilled();
  RunFor(2.9);
  EXPECT_TRUE(BulletHitTarget::reportLatch);
}

// The text is set at once, but its object follows timers. settextontext shows it after about 0.1 s
// and has hidden it by 5.05 s; checklastobjective shows it at about 3 s and hides it at about 15 s
// (2.9 + 0.2 + 11.8 = 14.9, still visible).
TEST_F(ObjectiveHandlerTest, HighlightTextsShowAndHideOnTheirDelays) {
  GameObject& highlight = Named("Highlight");
  handler->settextontext("Secure the gate");
  EXPECT_EQ(handler->lastcheckpointtext->text, "Secure the gate");
  RunFor(0.05);
  EXPECT_FALSE(highlight.ActiveSelf());
  RunFor(0.1);
  EXPECT_TRUE(highlight.ActiveSelf());
  RunFor(4.9);
  EXPECT_FALSE(highlight.ActiveSelf());

  handler->checklastobjective("Last one");
  RunFor(2.9);
  EXPECT_FALSE(highlight.ActiveSelf());
  RunFor(0.2);
  EXPECT_TRUE(highlight.ActiveSelf());
  RunFor(11.8);
  EXPECT_TRUE(highlight.ActiveSelf());
  RunFor(0.2);
  EXPECT_FALSE(highlight.ActiveSelf());
}

TEST_F(ObjectiveHandlerTest, ALevelWithoutObjectivesStopsTheOperation) {
  GlobalScripts::CurrLevelIndex = 4;
  // Run again so that the handler takes up the new level index.
  handler->OnStart();
  EXPECT_FALSE(tw.world.Guard(*handler, "InitObjeiveMech", [&] { handler->InitObjeiveMech(); }));
  EXPECT_FALSE(tw.world.Guard(*handler, "EnemyKilled", [&] { handler->EnemyKilled(); }));
  // The latch call is queued even though EnemyKilled was cut short, so a missing level does not
  // leave the targets silenced.
  EXPECT_TRUE(handler->IsCallPending("setcheck"));
}

}  // namespace
}  // namespace rw
