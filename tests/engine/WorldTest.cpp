// Lifecycle, frame order, time, delayed calls, routines and references of the engine core.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>

#include "platform/Objects.h"
#include "platform/Scenes.h"
#include "platform/Time.h"
#include "support/TestSupport.h"

namespace rw {
namespace {

using test::TestWorld;

// Logs every moment as "label:Moment".
class Probe : public Behaviour {
 public:
  // The default matters. On an active object OnCreate and OnEnable run inside AddComponent, before
  // a caller can set the label, so those two lines start with "p" whatever label follows.
  std::string label = "p";
  // The tests leave this unset, which is what makes UseTarget fail.
  Ref<GameObject> target;
  List<int> numbers;
  int calls = 0;

  void OnCreate() override { Log::Write(label + ":Create"); }
  void OnEnable() override { Log::Write(label + ":Enable"); }
  void OnDisable() override { Log::Write(label + ":Disable"); }
  void OnStart() override { Log::Write(label + ":Start"); }
  void OnFrame() override { Log::Write(label + ":Frame"); }
  void OnLateStep() override { Log::Write(label + ":Late"); }
  void OnGui() override { Log::Write(label + ":Gui"); }
  void OnQuit() override { Log::Write(label + ":Quit"); }
  void OnDestroy() override { Log::Write(label + ":Destroy"); }

  // Registered under the same operation name as PingWith. The number of arguments in the call
  // decides which one runs.
  void Ping() {
    ++calls;
    Log::Write(label + ":Ping");
  }
  void PingWith(int n) { Log::Write(label + ":Ping" + std::to_string(n)); }
  void UseTarget() {
    Log::Write(label + ":before");
    // Using an empty Ref throws, so the ":after" line must never show up in a log.
    target->SetActive(false);
    Log::Write(label + ":after");
  }
  void UseIndex() {
    // With the list left empty, index 3 throws, and nothing of this line is logged.
    Log::Write(label + ":index " + std::to_string(numbers[3]));
  }
};

// Counts frames only (no other hooks), for ordering without noise.
class Counter : public Behaviour {
 public:
  int frames = 0;
  void OnFrame() override { ++frames; }
  // Logs the frame number, so a test can tell in which frame a delayed call ran.
  void Ping() { Log::Write("counter:Ping " + std::to_string(Time::FrameCount())); }
  void Later0() { CallLater("Ping", 0); }
};

class Waiter : public Behaviour {
 public:
  Routine Scaled(double s) {
    // Logged before the first wait. StartRoutine runs a routine up to that point at once, so this
    // line appears before a frame has run.
    Log::Write("scaled:begin");
    co_await WaitSeconds(s);
    Log::Write("scaled:end " + std::to_string(Time::FrameCount()));
  }
  Routine Real(double s) {
    // Counts real time, so it goes on while the time scale is 0.
    co_await WaitRealSeconds(s);
    Log::Write("real:end " + std::to_string(Time::FrameCount()));
  }
  Routine Frames() {
    for (int i = 0; i < 3; ++i) {
      co_await NextFrame();
      Log::Write("tick " + std::to_string(Time::FrameCount()));
    }
  }
  Routine Throws() {
    // The wait comes first so that the error is raised when the frame resumes the routine, not
    // inside the test's call to StartRoutine.
    co_await NextFrame();
    Ref<GameObject> none;
    none->SetActive(true);
    Log::Write("unreachable");
  }
};

// Routines that log when they wake, for the order of wakes within and across frames.
class Sequencer : public Behaviour {
 public:
  // The number that StartRoutine returned for the routine to stop. Killer reads it only after its
  // first wait, so a test can set it after starting Killer.
  int victim = 0;
  static void Note(const std::string& what) { Log::Write(what + " " + std::to_string(Time::FrameCount())); }
  // The name is taken by value because a coroutine keeps its parameters across waits. A reference
  // to the caller's temporary string would dangle after the first one.
  Routine Sleep(std::string name, double s, int times) {
    for (int i = 0; i < times; ++i) {
      co_await WaitSeconds(s);
      Note(name);
    }
  }
  Routine Real(std::string name, double s) {
    co_await WaitRealSeconds(s);
    Note(name);
  }
  Routine Each(std::string name, int times) {
    for (int i = 0; i < times; ++i) {
      co_await NextFrame();
      Note(name);
    }
  }
  Routine Killer() {
    co_await NextFrame();
    Note("killer");
    // The victim is due in this same frame but later in the order, so stopping it now has to
    // prevent a wake that was already due.
    StopRoutine(victim);
  }
  Routine Parent() {
    co_await WaitSeconds(0.05);
    Note("parent");
    // The child runs up to its first wait inside this call, so "child begin" is logged before
    // "parent after".
    StartRoutine(Child());
    Note("parent after");
    co_await NextFrame();
    Note("parent again");
  }
  Routine Child() {
    Note("child begin");
    // Even a wait of zero seconds ends in a later frame, not in the one that started it.
    co_await WaitSeconds(0);
    Note("child end");
  }
};

void RegisterTypes() {
  // The names given here appear in the diagnostics that the tests search for, such as
  // "TestProbe.UseTarget".
  test::RegisterOnce<Probe>("TestProbe", [](auto& t) {
    t.Field("label", &Probe::label).Field("target", &Probe::target).Field("numbers", &Probe::numbers);
    t.Op("Ping", &Probe::Ping).Op("Ping", &Probe::PingWith).Op("UseTarget", &Probe::UseTarget).Op("UseIndex", &Probe::UseIndex);
  });
  test::RegisterOnce<Counter>("TestCounter", [](auto& t) { t.Op("Ping", &Counter::Ping).Op("Later0", &Counter::Later0); });
  // No operations are needed. The registered name is what an error inside a routine is reported
  // under.
  test::RegisterOnce<Waiter>("TestWaiter", [](auto&) {});
  test::RegisterOnce<Sequencer>("TestSequencer", [](auto&) {});
}

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterTypes(); }
  TestWorld w;
  Probe& AddProbe(const std::string& label, GameObject* on = nullptr) {
    // Without an object given, a new active one is made, and Create and Enable have been logged as
    // "p" by the time the label is set.
    GameObject& go = on ? *on : CreateObject(label);
    auto& p = go.AddComponent<Probe>();
    p.label = label;
    return p;
  }
};

using Lines = std::vector<std::string>;

// Create and Enable come from the activation, Start opens the first frame, and each frame then
// runs Frame, Late and Gui in that order. Quit follows a last complete frame instead of cutting it
// short.
TEST_F(WorldTest, MomentsRunInFrameOrder) {
  GameObject& go = CreateObject("a");
  go.SetActive(false);
  AddProbe("a", &go);  // label set after OnCreate would run: object is inactive, so no hooks yet
  EXPECT_TRUE(w.Lines().empty());
  go.SetActive(true);
  w.Frames(2);
  w.world.RequestQuit();
  w.Frames(1);
  Lines expected = {"a:Create", "a:Enable", "a:Start", "a:Frame", "a:Late", "a:Gui", "a:Frame",
                    "a:Late", "a:Gui", "a:Frame", "a:Late", "a:Gui", "a:Quit"};
  EXPECT_EQ(w.Lines(), expected);
}

// Disabling a component stops its steps but not a call it has already asked for, so Ping still
// arrives after Disable.
TEST_F(WorldTest, DisabledOrInactiveGetsNoStepButKeepsDelayedCalls) {
  Probe& p = AddProbe("p");
  w.Frames(1);
  w.log.Clear();
  p.CallLater("Ping", 0);
  p.SetEnabled(false);
  w.Frames(1);
  EXPECT_EQ(w.Lines(), (Lines{"p:Disable", "p:Ping"}));
  w.log.Clear();
  p.SetEnabled(true);
  // Enabled and then hidden with no frame in between: both hooks are logged and no step runs.
  p.Owner().SetActive(false);
  w.Frames(1);
  EXPECT_EQ(w.Lines(), (Lines{"p:Enable", "p:Disable"}));
  w.log.Clear();
  p.Owner().SetActive(true);
  w.Frames(1);
  // Neither Create nor Start is repeated when the object comes back.
  EXPECT_EQ(w.Lines(), (Lines{"p:Enable", "p:Frame", "p:Late", "p:Gui"}));
}

// The component is enabled on creation but disabled before the first frame. Start is tied to the
// first frame in which it is enabled, so two frames pass without it.
TEST_F(WorldTest, StartWaitsForFirstEnable) {
  Probe& p = AddProbe("p");
  p.SetEnabled(false);
  w.Frames(2);
  EXPECT_EQ(w.Lines(), (Lines{"p:Create", "p:Enable", "p:Disable"}));
  p.SetEnabled(true);
  w.Frames(1);
  EXPECT_EQ(w.Lines(), (Lines{"p:Create", "p:Enable", "p:Disable", "p:Enable", "p:Start", "p:Frame", "p:Late", "p:Gui"}));
}

TEST_F(WorldTest, ZeroSecondDelayedCallRunsNextFrame) {
  auto& c = CreateObject("c").AddComponent<Counter>();
  w.Frames(1);  // frame 1
  // Asked for between frames 1 and 2, the call must not run on the spot. It logs frame 2.
  c.Later0();
  EXPECT_TRUE(w.Lines().empty());
  w.Frames(1);
  EXPECT_EQ(w.Lines(), (Lines{"counter:Ping 2"}));
}

TEST_F(WorldTest, DelayedCallFiresAtItsTimeNotBefore) {
  auto& c = CreateObject("c").AddComponent<Counter>();
  // At 60 frames a second the call is due at frame 30. A call whose time equals the current time
  // is run, not held for another frame.
  c.CallLater("Ping", 0.5);  // scheduled before frame 1 at time 0
  w.Frames(29);               // t = 29/60
  EXPECT_TRUE(w.Lines().empty());
  w.Frames(1);  // t = 0.5
  EXPECT_EQ(w.Lines(), (Lines{"counter:Ping 30"}));
}

// 0.1 s is six frames. The real wait ends in frame 6 although the scaled clock stands still. The
// scaled ones have made no progress after 60 frames, so they need six more and end in frame 66.
TEST_F(WorldTest, TimeScaleZeroFreezesScaledTimersNotRealOnes) {
  auto& waiter = CreateObject("w").AddComponent<Waiter>();
  auto& c = waiter.Owner().AddComponent<Counter>();
  c.CallLater("Ping", 0.1);
  waiter.StartRoutine(waiter.Scaled(0.1));
  waiter.StartRoutine(waiter.Real(0.1));
  Time::SetScale(0);
  w.Frames(60);
  EXPECT_EQ(Time::Delta(), 0.0f);
  // The scale was set to 0 before the first frame, so the scene clock has not left zero.
  EXPECT_EQ(Time::SinceSceneLoad(), 0.0);
  EXPECT_EQ(w.Lines(), (Lines{"scaled:begin", "real:end 6"}));
  Time::SetScale(1);
  w.Frames(6);
  EXPECT_EQ(w.Lines(), (Lines{"scaled:begin", "real:end 6", "counter:Ping 66", "scaled:end 66"}));
}

TEST_F(WorldTest, RoutinesWaitFramesAndEndWithTheirObject) {
  auto& waiter = CreateObject("w").AddComponent<Waiter>();
  waiter.StartRoutine(waiter.Frames());
  w.Frames(2);
  waiter.Owner().SetActive(false);
  w.Frames(3);
  EXPECT_EQ(w.Lines(), (Lines{"tick 1", "tick 2"}));
  // Hiding the object ends the routine and does not pause it: nothing is left in the schedule, and
  // the third tick never comes.
  EXPECT_EQ(w.world.Schedule().LiveRoutines(), 0u);
}

// Routines due in one frame wake in the order they were started, whatever they wait for; one
// stopped by an earlier one that frame does not wake, and one started by another waits its turn.
TEST_F(WorldTest, RoutinesWakeInStartOrderWhateverTheyWaitFor) {
  // Started as slow, fast, tick, killer, victim, parent, real. With 60 frames a second, 0.05 s is
  // frame 3 and 0.1 s is frame 6. In frame 6 slow therefore wakes before fast, and real comes
  // last.
  auto& s = CreateObject("s").AddComponent<Sequencer>();
  s.StartRoutine(s.Sleep("slow", 0.1, 1));
  s.StartRoutine(s.Sleep("fast", 0.05, 2));
  s.StartRoutine(s.Each("tick", 2));
  s.StartRoutine(s.Killer());
  // Set after Killer has been started, which is in time because Killer does not read it before
  // frame 1.
  s.victim = s.StartRoutine(s.Each("victim", 5));
  s.StartRoutine(s.Parent());
  s.StartRoutine(s.Real("real", 0.1));
  // Seven are counted: the child does not exist until the parent starts it in frame 3.
  EXPECT_EQ(w.world.Schedule().LiveRoutines(), 7u);
  w.Frames(8);
  // In frame 4 the parent wakes before its child because it was started earlier. The victim is
  // stopped in frame 1 before its turn and never logs.
  EXPECT_EQ(w.Lines(), (Lines{"tick 1", "killer 1", "tick 2", "fast 3", "parent 3", "child begin 3", "parent after 3",
                              "parent again 4", "child end 4", "slow 6", "fast 6", "real 6"}));
  EXPECT_EQ(w.world.Schedule().LiveRoutines(), 0u);
}

TEST_F(WorldTest, StopAllRoutinesEndsThem) {
  auto& waiter = CreateObject("w").AddComponent<Waiter>();
  waiter.StartRoutine(waiter.Frames());
  w.Frames(1);
  waiter.StopAllRoutines();
  w.Frames(3);
  // One tick came before the stop, and three more frames add nothing.
  EXPECT_EQ(w.Lines(), (Lines{"tick 1"}));
}

// After the object is gone p dangles, so from there on only the two Refs, which know about the
// destruction, may be asked.
TEST_F(WorldTest, DestroyedHandleReadsMissingAndDropsItsCalls) {
  Probe& p = AddProbe("p");
  Ref<Probe> ref = &p;
  Ref<GameObject> obj = &p.Owner();
  p.CallLater("Ping", 0.5);
  w.Frames(1);
  Destroy(p.Owner());
  EXPECT_TRUE(ref.IsAlive());  // still there until the frame ends
  w.Frames(1);
  EXPECT_FALSE(ref.IsAlive());
  EXPECT_FALSE(obj);
  // Using a dead Ref throws an error that can be caught instead of touching freed memory.
  EXPECT_THROW(obj->Name(), MissingReferenceError);
  w.Frames(60);
  // The call was due at 0.5 s. A full second has passed and the log still ends with Destroy, so it
  // was dropped with its object.
  EXPECT_EQ(w.log.GameLines().back(), "p:Destroy");
  EXPECT_EQ(w.world.Schedule().PendingCalls(), 0u);
}

TEST_F(WorldTest, CancelledCallsNeverRunAndTheRestKeepTheirOrder) {
  // Many callers, most of them destroyed or cancelled, so that the queue drops its dead
  // entries along the way; the survivors must still run, once, in due order.
  std::vector<Probe*> probes;
  for (int i = 0; i < 40; ++i) {
    // Appended: a literal put in front of a string trips a false -Wrestrict in GCC 12's Release build.
    Probe& p = AddProbe(std::string("p").append(std::to_string(i)));
    // Every probe asks for Ping without an argument at 0.1 s and later, and with one at 0.5 s and
    // later, each 0.01 s after the probe before it.
    p.CallLater("Ping", 0.1 + 0.01 * i);
    p.CallLater("Ping", 0.5 + 0.01 * i, Value(i));
    probes.push_back(&p);
  }
  w.Frames(1);
  // Splits the 40 into four groups of ten by the remainder of 4: destroyed, cancelled altogether,
  // cancelled by name, and left alone (3, 7, 11 and so on).
  for (int i = 0; i < 40; ++i) {
    if (i % 4 == 0) Destroy(probes[i]->Owner());
    if (i % 4 == 1) probes[i]->CancelCalls();
    if (i % 4 == 2) probes[i]->CancelCalls("Ping");  // both arities
  }
  // From here the pointers to the destroyed probes (0, 4, 8 and so on) dangle. The checks below
  // use only 3, 5 and 9.
  w.Frames(1);  // the destroyed go at its end
  // Cancelled, then asked for again: only the new call runs.
  probes[5]->CallLater("Ping", 0.2);
  EXPECT_TRUE(probes[5]->IsCallPending("Ping"));
  EXPECT_FALSE(probes[9]->IsCallPending());
  EXPECT_TRUE(probes[3]->IsCallPending("Ping"));
  // Ten survivors with two calls each, plus the new one for probe 5: 21.
  EXPECT_EQ(w.world.Schedule().PendingCalls(), 10u * 2 + 1);
  w.log.Clear();
  // Reaches 1.03 s, past the last due time of 0.5 + 0.39 = 0.89 s.
  w.Frames(60);

  Lines expected;
  for (int i = 3; i < 40; i += 4) expected.push_back("p" + std::to_string(i) + ":Ping");
  // The first calls of the survivors are due at 0.13, 0.17, 0.21 and 0.25 s, so 0.233 s falls
  // before the fourth, at index 3. The last of them is due at 0.49 s, ahead of the first call with
  // an argument at 0.53 s.
  expected.insert(expected.begin() + 3, "p5:Ping");  // due at 0.23 s, between p11 and p15
  for (int i = 3; i < 40; i += 4) expected.push_back("p" + std::to_string(i) + ":Ping" + std::to_string(i));
  Lines pings;
  // The probes still log their frame steps, so only the pings are compared.
  for (auto& l : w.Lines())
    if (l.find(":Ping") != std::string::npos) pings.push_back(l);
  EXPECT_EQ(pings, expected);
  EXPECT_EQ(w.world.Schedule().PendingCalls(), 0u);
  EXPECT_FALSE(probes[3]->IsCallPending());
}

// Six seconds are 360 frames. The 600 frames at scale 0 count for nothing, so the object outlives
// 359 more and goes with the 360th.
TEST_F(WorldTest, DestroyAfterDelayUsesScaledTime) {
  GameObject& go = CreateObject("body");
  Ref<GameObject> ref = &go;
  Destroy(go, 6);
  Time::SetScale(0);
  w.Frames(600);
  EXPECT_TRUE(ref.IsAlive());
  Time::SetScale(1);
  w.Frames(359);
  EXPECT_TRUE(ref.IsAlive());
  w.Frames(1);
  EXPECT_FALSE(ref.IsAlive());
}

// The errors thrown by the operations stay inside CallOperation. Each one ends its own call and
// adds a diagnostic, and the next call runs as usual.
TEST_F(WorldTest, MissingReferenceEndsOneCallNotTheFrame) {
  Probe& a = AddProbe("a");
  Probe& b = AddProbe("b");
  w.Frames(1);
  w.log.Clear();
  CallOperation(a, "UseTarget", {});
  CallOperation(a, "UseIndex", {});
  // The one argument selects PingWith, hence "b:Ping7" and not "b:Ping".
  CallOperation(b, "Ping", {std::int64_t{7}});
  EXPECT_EQ(w.Lines(), (Lines{"a:before", "b:Ping7"}));
  auto diags = w.Diagnostics();
  ASSERT_EQ(diags.size(), 2u);
  EXPECT_NE(diags[0].find("TestProbe.UseTarget on 'a'"), std::string::npos) << diags[0];
  EXPECT_NE(diags[1].find("TestProbe.UseIndex"), std::string::npos) << diags[1];
  EXPECT_NE(diags[1].find("index 3 out of range"), std::string::npos) << diags[1];
}

// The counter on the same object gets all three of its frames. One diagnostic after three frames
// also shows that the failed routine is not resumed.
TEST_F(WorldTest, ErrorInFrameHookIsContained) {
  auto& waiter = CreateObject("w").AddComponent<Waiter>();
  auto& c = waiter.Owner().AddComponent<Counter>();
  waiter.StartRoutine(waiter.Throws());
  w.Frames(3);
  EXPECT_EQ(c.frames, 3);
  auto diags = w.Diagnostics();
  ASSERT_EQ(diags.size(), 1u);
  EXPECT_NE(diags[0].find("TestWaiter.routine"), std::string::npos) << diags[0];
}

TEST_F(WorldTest, UnknownDelayedOperationIsADiagnostic) {
  auto& c = CreateObject("obj").AddComponent<Counter>();
  c.CallLater("Nope", 0);
  w.Frames(2);
  auto diags = w.Diagnostics();
  // One diagnostic after two frames: the call is dropped after it fails, not tried again. The
  // message has to name the object as well as the operation.
  ASSERT_EQ(diags.size(), 1u);
  EXPECT_NE(diags[0].find("'obj'"), std::string::npos);
  EXPECT_NE(diags[0].find("Nope"), std::string::npos);
}

TEST_F(WorldTest, HierarchyActivationAndFinding) {
  GameObject& parent = CreateObject("parent");
  GameObject& child = CreateObject("child");
  child.GetTransform().SetParent(&parent.GetTransform());
  child.SetTag("Player");
  EXPECT_EQ(FindWithTag("Player"), &child);
  parent.SetActive(false);
  // Hiding the parent leaves the child's own flag alone. Only the state in the hierarchy changes,
  // and the tag search goes by that.
  EXPECT_TRUE(child.ActiveSelf());
  EXPECT_FALSE(child.ActiveInHierarchy());
  EXPECT_EQ(FindWithTag("Player"), nullptr);
  // Looking up children by name or index still works while the parent is hidden.
  EXPECT_EQ(parent.GetTransform().Find("child"), &child.GetTransform());
  EXPECT_EQ(&parent.GetTransform().GetChild(0), &child.GetTransform());
  EXPECT_THROW(parent.GetTransform().GetChild(1), IndexOutOfRangeError);
  parent.SetActive(true);
  EXPECT_TRUE(child.ActiveInHierarchy());
  Destroy(parent);
  w.Frames(1);
  EXPECT_EQ(FindWithTag("Player"), nullptr);
  // Destroying the parent takes the child along, so the world is left with no objects.
  EXPECT_TRUE(w.world.Objects().empty());
}

// Components by type come from lists kept as components enable, disable and go.
TEST_F(WorldTest, TypeListsFollowEnableDisableActivationAndDestroy) {
  class Unregistered : public Counter {};
  // Joins the owners' names, so one short string shows the members and their order.
  auto labels = [](const std::vector<Counter*>& v) {
    std::string out;
    for (Counter* c : v) out += c->Owner().Name();
    return out;
  };
  // Three questions with different answers: live wants enabled components on active objects,
  // active wants active objects and accepts disabled components, and all takes in hidden objects
  // too.
  auto live = [&] { return labels(FindLiveObjectsOfType<Counter>()); };
  auto active = [&] { return labels(FindObjectsOfType<Counter>()); };
  auto all = [&] { return labels(FindObjectsOfType<Counter>(true)); };
  Counter& a = CreateObject("a").AddComponent<Counter>();
  Counter& b = CreateObject("b").AddComponent<Counter>();
  GameObject& c = CreateObject("c");
  c.AddComponent<Unregistered>();  // no registered type: found by its C++ class
  EXPECT_EQ(live(), "abc");  // the first question builds the list from what exists

  b.SetEnabled(false);
  EXPECT_EQ(live(), "ac");
  EXPECT_EQ(active(), "abc");  // a disabled component is still on an active object
  b.SetEnabled(true);
  EXPECT_EQ(live(), "abc");  // back in creation order, not at the end

  // Off and on again before anyone looks: no duplicate, no gap.
  a.SetEnabled(false);
  a.SetEnabled(true);
  a.SetEnabled(false);
  a.SetEnabled(true);
  EXPECT_EQ(live(), "abc");

  c.SetActive(false);
  EXPECT_EQ(live(), "ab");
  EXPECT_EQ(active(), "ab");
  EXPECT_EQ(all(), "abc");
  c.SetActive(true);

  // A component added later to an earlier object comes after the older ones.
  GameObject& d = CreateObject("d");
  d.AddComponent<Counter>();
  a.Owner().AddComponent<Counter>();
  // The order is that of the components' creation, not the objects': a's second counter is the
  // newest and comes last.
  EXPECT_EQ(live(), "abcda");

  // Destroys the one component. Object b stays, but the reference must not be used once the next
  // frame has ended.
  Destroy(b);
  EXPECT_EQ(live(), "acda");  // marked: left out at once
  w.Frames(1);
  EXPECT_EQ(live(), "acda");
  Destroy(a.Owner());
  w.Frames(1);
  // Both counters of a went with their object.
  EXPECT_EQ(live(), "cd");
  EXPECT_EQ(FindObjectOfType<Counter>(), c.GetComponent<Counter>());
  EXPECT_EQ(FindObjectOfType<Probe>(), nullptr);
}

TEST_F(WorldTest, ObjectsCreatedDuringFrameStartNextFrame) {
  class Spawner : public Behaviour {
   public:
    void OnFrame() override {
      // Spawns in frame 1 only, so the log holds a single probe.
      if (Time::FrameCount() == 1) {
        auto& p = CreateObject("late").AddComponent<Probe>();
        p.label = "late";
      }
    }
  };
  CreateObject("s").AddComponent<Spawner>();
  w.Frames(2);
  // Create and Enable run inside AddComponent, still under the default label. Start and the steps
  // wait for frame 2, so one set of steps is logged over two frames.
  Lines expected = {"p:Create", "p:Enable", "late:Start", "late:Frame", "late:Late", "late:Gui"};
  EXPECT_EQ(w.Lines(), expected);
}

// The world pose computed the long way, up the parent chain, to check the cached one against.
glm::mat4 ChainMatrix(const Transform& t) {
  // Scale is applied first, then rotation, then translation. The parent's matrix goes on the left.
  glm::mat4 m = glm::translate(glm::mat4(1), t.LocalPosition()) * glm::mat4_cast(t.LocalRotation()) *
                glm::scale(glm::mat4(1), t.LocalScale());
  return t.Parent() ? ChainMatrix(*t.Parent()) * m : m;
}

Quat ChainRotation(const Transform& t) {
  return t.Parent() ? ChainRotation(*t.Parent()) * t.LocalRotation() : t.LocalRotation();
}

void ExpectPoseMatchesChain(const Transform& t) {
  glm::mat4 m = ChainMatrix(t);
  Vec3 p = t.Position();
  EXPECT_NEAR(p.x, m[3][0], 1e-4f);
  EXPECT_NEAR(p.y, m[3][1], 1e-4f);
  EXPECT_NEAR(p.z, m[3][2], 1e-4f);
  // q and -q are the same rotation, so the absolute value of the dot product is compared with 1.
  // The product of many rotations is normalized first because rounding lets its length drift.
  EXPECT_NEAR(std::fabs(glm::dot(t.Rotation(), glm::normalize(ChainRotation(t)))), 1.0f, 1e-5f);
}

TEST_F(WorldTest, CachedWorldPoseFollowsEveryChangeAboveIt) {
  std::vector<Transform*> chain{&CreateObject("link0").GetTransform()};
  for (int i = 1; i < 16; ++i) {
    Transform& t = CreateObject("link" + std::to_string(i)).GetTransform();
    // The local pose is kept on parenting, so each link ends up one unit along its parent's x axis
    // and turned 15 degrees further.
    t.SetParent(chain.back(), false);
    t.SetLocalPosition({1, 0, 0});
    t.SetLocalEulerAngles({0, 15, 0});
    chain.push_back(&t);
  }
  Transform& leaf = *chain.back();
  Transform& middle = *chain[7];
  ExpectPoseMatchesChain(leaf);  // read once, so the whole chain is cached
  // The stamp stands for everything that decides the leaf's world pose. It must differ after a
  // change to the leaf or an ancestor and stay equal otherwise.
  std::uint64_t stamp = leaf.ChangeStamp();
  EXPECT_EQ(leaf.ChangeStamp(), stamp);  // reading changes nothing

  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"root moved", [&] { chain[0]->SetPosition({5, 1, -2}); }},
      {"middle turned", [&] { middle.Rotate({0, 30, 10}); }},
      {"root scaled", [&] { chain[0]->SetLocalScale({2, 1, 0.5f}); }},
      {"middle moved in world space", [&] { middle.Translate({0, 3, 0}, Space::World); }},
      {"root orbited", [&] { chain[0]->RotateAround({0, 0, 0}, {0, 1, 0}, 90); }},
  };
  // The changes add up, as nothing is undone in between. Each one has to move the leaf visibly,
  // otherwise a stale cached pose could pass the comparison.
  for (auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    Vec3 before = leaf.Position();
    change();
    EXPECT_NE(leaf.ChangeStamp(), stamp);
    stamp = leaf.ChangeStamp();
    EXPECT_GT(glm::length(leaf.Position() - before), 1e-3f);
    ExpectPoseMatchesChain(leaf);
    ExpectPoseMatchesChain(middle);
  }
  // A change below the leaf's ancestors, or beside them, leaves its stamp alone.
  GameObject& side = CreateObject("side");
  // Hung below link 3, an ancestor of the leaf, but on a branch of its own.
  side.GetTransform().SetParent(chain[3], false);
  side.GetTransform().SetLocalPosition({0, 9, 0});
  EXPECT_EQ(leaf.ChangeStamp(), stamp);

  // Reparented keeping the world pose, then moved with its new parent, not its old one.
  GameObject& other = CreateObject("other");
  other.GetTransform().SetPosition({-10, 0, 0});
  Vec3 kept = middle.Position();
  middle.SetParent(&other.GetTransform(), true);
  EXPECT_NEAR(glm::length(middle.Position() - kept), 0, 1e-4f);
  ExpectPoseMatchesChain(leaf);
  Vec3 leafBefore = leaf.Position();
  // The old root is no longer above the middle link. A large move makes any remaining tie to it
  // obvious.
  chain[0]->SetPosition({100, 0, 0});
  EXPECT_NEAR(glm::length(leaf.Position() - leafBefore), 0, 1e-4f);
  other.GetTransform().SetPosition({-10, 4, 0});
  // The new parent has no rotation or scale, so raising it by 4 raises the leaf by exactly 4.
  EXPECT_NEAR(leaf.Position().y - leafBefore.y, 4, 1e-4f);
  ExpectPoseMatchesChain(leaf);
  // Unparented without keeping the world pose: its local pose becomes its world pose.
  middle.SetParent(nullptr, false);
  EXPECT_EQ(middle.Position(), middle.LocalPosition());
  ExpectPoseMatchesChain(leaf);
}

// The world matrix as the full 4 x 4 product makes it, column by column, bottom row and all.
glm::mat4 FullProduct(const Transform& t) {
  const glm::mat3 r = glm::mat3_cast(t.LocalRotation());
  const Vec3 s = t.LocalScale(), p = t.LocalPosition();
  // The columns of rotation times scale. The order of the multiplications here and below is part
  // of the expected result, since another grouping can round differently.
  const glm::vec3 c0 = r[0] * s.x, c1 = r[1] * s.y, c2 = r[2] * s.z;
  // A root is built directly from its local pose, with no product by an identity matrix.
  if (!t.Parent()) return glm::mat4(glm::vec4(c0, 0), glm::vec4(c1, 0), glm::vec4(c2, 0), glm::vec4(p, 1));
  const glm::mat4 m = FullProduct(*t.Parent());
  // Works on whole four-component columns, so the bottom row is computed too and not assumed to be
  // 0 0 0 1. The parent's translation m[3] enters the last column only, with weight 1.
  return glm::mat4(m[0] * c0.x + m[1] * c0.y + m[2] * c0.z, m[0] * c1.x + m[1] * c1.y + m[2] * c1.z,
                   m[0] * c2.x + m[1] * c2.y + m[2] * c2.z, m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3]);
}

// Multiplies component by component from the root down. The grouping matters for the last bit.
Vec3 ScaleProduct(const Transform& t) { return t.Parent() ? ScaleProduct(*t.Parent()) * t.LocalScale() : t.LocalScale(); }

// The cached pose, to the bit: signs of zero and NaNs in the bottom row included.
void ExpectSameBits(const Transform& t) {
  const glm::mat4 got = t.LocalToWorld(), want = FullProduct(t);
  // Compares bytes because == would call 0 and -0 equal and a NaN different from itself.
  EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << t.Owner().Name();
  const Vec3 scale = t.LossyScale(), wantScale = ScaleProduct(t);
  EXPECT_EQ(std::memcmp(&scale, &wantScale, sizeof scale), 0) << t.Owner().Name();
  const glm::mat4 inverse = glm::inverse(want);
  // The expected point comes from a full inverse of the matrix, so any shorter way to the inverse
  // has to round to the same bits.
  const Vec3 back = t.InverseTransformPoint({1, -2, 3}), wantBack = Vec3(inverse * glm::vec4(1, -2, 3, 1));
  EXPECT_EQ(std::memcmp(&back, &wantBack, sizeof back), 0) << t.Owner().Name();
}

TEST_F(WorldTest, CachedWorldMatrixIsTheFullProductToTheBit) {
  // Half turns make columns whose every entry is negative (zeros of the bottom row turn -0).
  std::vector<Transform*> chain;
  for (int i = 0; i < 5; ++i) {
    Transform& t = CreateObject("n" + std::to_string(i)).GetTransform();
    if (!chain.empty()) t.SetParent(chain.back(), false);
    // The real part comes first. About 0.1 after normalizing, it means a turn of roughly 169
    // degrees.
    t.SetLocalRotation(glm::normalize(Quat(0.1f, -0.6f, -0.5f, 0.62f)));
    t.SetLocalPosition({-1, -2.5f, -0.25f});
    chain.push_back(&t);
  }
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  // The steps build on each other. Most changes are followed by one that takes them back, which
  // shows that a scale, NaN or infinity does not linger in the cached matrices below it.
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"unit scales", [] {}},
      {"a scale in the middle", [&] { chain[2]->SetLocalScale({1.25f, 1.25f, 1.25f}); }},
      {"that scale back to one", [&] { chain[2]->SetLocalScale({1, 1, 1}); }},
      {"a mirrored root", [&] { chain[0]->SetLocalScale({-1, 1, 1}); }},
      {"the root back to one", [&] { chain[0]->SetLocalScale({1, 1, 1}); }},
      {"a NaN position in the middle", [&] { chain[2]->SetLocalPosition({nan, 0, 0}); }},
      {"that position mended", [&] { chain[2]->SetLocalPosition({0, 1, 0}); }},
      {"an infinite scale", [&] { chain[1]->SetLocalScale({inf, 1, 1}); }},
      {"the scale mended", [&] { chain[1]->SetLocalScale({1, 1, 1}); }},
      {"a new parent", [&] { chain[3]->SetParent(chain[0], false); }},
  };
  for (auto& [what, step] : steps) {
    SCOPED_TRACE(what);
    step();
    // All the links are checked, since a change in the middle must reach those below and leave
    // those above right.
    for (Transform* t : chain) ExpectSameBits(*t);
  }
}

TEST_F(WorldTest, TransformMath) {
  GameObject& a = CreateObject("a");
  GameObject& b = CreateObject("b");
  a.GetTransform().SetPosition({1, 0, 0});
  // A yaw of 90 degrees turns forward (0, 0, 1) into (1, 0, 0), so the child one unit ahead of a
  // stands at (2, 0, 0).
  a.GetTransform().SetEulerAngles({0, 90, 0});
  b.GetTransform().SetParent(&a.GetTransform(), false);
  b.GetTransform().SetLocalPosition({0, 0, 1});
  Vec3 p = b.GetTransform().Position();
  EXPECT_NEAR(p.x, 2, 1e-5);
  EXPECT_NEAR(p.z, 0, 1e-5);
  // Orbit a quarter turn about the origin's up axis.
  GameObject& c = CreateObject("c");
  c.GetTransform().SetPosition({1, 0, 0});
  // Takes (1, 0, 0) to (0, 0, -1) and turns the object itself by the same 90 degrees, which the
  // yaw check confirms.
  c.GetTransform().RotateAround({0, 0, 0}, {0, 1, 0}, 90);
  EXPECT_NEAR(c.GetTransform().Position().z, -1, 1e-5);
  EXPECT_NEAR(c.GetTransform().EulerAngles().y, 90, 1e-3);
  // Euler round trip and look rotation.
  Vec3 e = math::ToEuler(math::FromEuler({30, 45, 10}));
  EXPECT_NEAR(e.x, 30, 1e-3);
  EXPECT_NEAR(e.y, 45, 1e-3);
  EXPECT_NEAR(e.z, 10, 1e-3);
  // The direction is not of unit length. The forward axis must come out normalized, with x =
  // sqrt(0.5).
  Vec3 f = math::LookRotation({1, 0, 1}) * Vec3(0, 0, 1);
  EXPECT_NEAR(f.x, std::sqrt(0.5f), 1e-5);
  Quat half = math::Lerp(Quat(1, 0, 0, 0), math::FromEuler({0, 90, 0}), 0.5f);
  EXPECT_NEAR(math::ToEuler(half).y, 45, 1e-3);
  // Mixing the two quaternions component by component gives a length of cos(22.5 degrees), about
  // 0.92, so the result has to be normalized to pass.
  EXPECT_NEAR(glm::length(half), 1, 1e-6);
}

}  // namespace
}  // namespace rw
