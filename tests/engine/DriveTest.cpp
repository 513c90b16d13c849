// The drive language in process: lexing, paths over the registry, writes, error kinds and
// the commands' exit statuses.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/drive/DriveCommands.h"
#include "engine/drive/DriveErrors.h"
#include "engine/drive/DriveFixtures.h"
#include "engine/drive/DriveLexer.h"
#include "engine/drive/DrivePath.h"
#include "engine/drive/Driver.h"
#include "engine/store/SettingsDb.h"
#include "platform/Objects.h"
#include "support/TestSupport.h"

namespace rw {
namespace {

enum class ProbeMode { Idle, Run };
struct ProbeStat {
  int hp = 0;
  float armor = 0;
};

// A component with one field for each kind of value the drive paths must handle: numbers, text,
// vector, colour, enum, list of records, and references to an object and to a component. The tests
// read its counters to see which hooks and operations ran.
class DriveProbe : public Behaviour {
 public:
  int count = 0;
  float speed = 0;
  std::string title;
  Vec3 pos{0, 0, 0};
  Color tint;
  ProbeMode mode = ProbeMode::Idle;
  List<ProbeStat> stats;
  Ref<GameObject> other;
  Ref<DriveProbe> peer;
  // Raised by the AfterSet hooks of count and stats, so a test can tell whether a write ran its
  // hook and that a refused one did not.
  int afterSets = 0;
  int hits = 0;
  int lastDamage = 0;
  float lastForce = 0;
  // This lives as long as the process and so does gProbeLevel, so a test that reads them has to
  // set them first.
  static inline int shared = 0;

  void OnEnable() override { Log::Write(title + " enable"); }
  void OnDisable() override { Log::Write(title + " disable"); }
  void Hit() { ++hits; }
  void HitWith(int damage) {
    ++hits;
    lastDamage = damage;
  }
  void HitHard(int damage, float force) {
    // Going through HitWith means that a hard hit also raises hits by exactly one.
    HitWith(damage);
    lastForce = force;
  }
  void SetMode(ProbeMode m) { mode = m; }
};

int gProbeLevel = 0;

void RegisterProbe() {
  // The registry is shared by the whole process while the fixture calls this for every test, so
  // the probe's types go in through RegisterOnce.
  test::RegisterOnce<DriveProbe>("DriveProbe", [](TypeBuilder<DriveProbe>& b) {
    Registry& r = Registry::Get();
    r.AddEnum<ProbeMode>("ProbeMode", {{"Idle", 0}, {"Run", 1}});
    r.AddRecord<ProbeStat>("ProbeStat").Field("hp", &ProbeStat::hp).Field("armor", &ProbeStat::armor);
    // AfterSet belongs to the field named just before it, here count and later stats. The three
    // methods registered as Hit form one overloaded operation told apart by argument count. The
    // doubled property has no storage: reading gives twice count, and writing 20 sets count to 10.
    b.Field("count", &DriveProbe::count)
        .AfterSet([](DriveProbe& p) { ++p.afterSets; })
        .Field("speed", &DriveProbe::speed)
        .Field("title", &DriveProbe::title)
        .Field("pos", &DriveProbe::pos)
        .Field("tint", &DriveProbe::tint)
        .Field("mode", &DriveProbe::mode)
        .Field("stats", &DriveProbe::stats)
        .AfterSet([](DriveProbe& p) { ++p.afterSets; })
        .Field("other", &DriveProbe::other)
        .Field("peer", &DriveProbe::peer)
        .Private("hits", &DriveProbe::hits)
        .Static("shared", &DriveProbe::shared)
        .Op("Hit", &DriveProbe::Hit)
        .Op("Hit", &DriveProbe::HitWith)
        .Op("Hit", &DriveProbe::HitHard)
        .Op("SetMode", &DriveProbe::SetMode)
        .Property("doubled", [](const DriveProbe& p) { return p.count * 2; },
                  [](DriveProbe& p, int v) { p.count = v / 2; }, false);
    r.AddStatics("ProbeGlobals").Static("level", &gProbeLevel);
  });
  RegisterDriveLanguage(Registry::Get());
}

class DriveTest : public ::testing::Test {
 protected:
  DriveTest() {
    RegisterProbe();
    // Each test has its own store in memory, made active for the process because the store
    // commands find it that way.
    db_ = SettingsDb::Open(":memory:");
    SetActiveStore(db_.get());
    GameObject& alpha = tw.world.CreateObject("Alpha");
    // Alpha is created first, so a path that gives only the class, such as DriveProbe.count, lands
    // on its probe while it is live.
    a = &alpha.AddComponent<DriveProbe>();
    GameObject& beta = tw.world.CreateObject("Beta Two");
    beta.SetTag("Enemy");
    b = &beta.AddComponent<DriveProbe>();
    GameObject& kid = tw.world.CreateObject("Kid");
    // The kid sits at (0, 2, 0) under a parent at (1, 0, 0), so its world position reads (1, 2, 0)
    // and differs from the local one.
    tw.world.SetParent(kid.GetTransform(), &beta.GetTransform(), false);
    kid.GetTransform().SetLocalPosition({0, 2, 0});
    beta.GetTransform().SetPosition({1, 0, 0});
    a->title = "alpha";
    a->count = 3;
    a->speed = 0.1f;
    a->pos = {1, 2, 3};
    a->stats = {ProbeStat{10, 0.5f}, ProbeStat{20, 1.5f}};
    // Alpha's references point at the second object and its probe. That probe's own peer stays
    // unset, which gives the tests an absent reference one step away.
    a->other = &beta;
    a->peer = b;
    b->title = "beta";
  }
  // The active store is cleared in the destructor's body, which runs before db_ is destroyed, so
  // no pointer to a closed store is left for the next test.
  ~DriveTest() override { SetActiveStore(nullptr); }

  // Each call makes a new Driver but keeps the same world, so changes made by one script are seen
  // by the next in the same test. Only the printed output starts empty.
  int Run(const std::string& script) {
    out.str("");
    // The script comes as text, yet it needs a path: its file name heads the messages, and
    // relative loads such as ../fixtures/drive/timing.json start from its folder.
    DriveSetup setup{std::string(ROTWATCH_TEST_DIR) + "/drive/inline.drive", [this] {
                       // False tells the driver that no frame ran because the world has stopped.
                       if (!tw.world.Running()) return false;
                       tw.world.Frame();
                       return true;
                     },
                     &out};
    Driver driver(tw.world, setup);
    return driver.Run(script);
  }
  // The path is resolved anew on each call, so it follows objects that were disabled, renamed or
  // re-parented since the last one.
  std::string Read(const std::string& path) { return ToText(DrivePath::Read(DrivePath::Resolve(tw.world, path))); }
  void Write(const std::string& path, Value v) { DrivePath::Write(DrivePath::Resolve(tw.world, path), v); }

  std::unique_ptr<SettingsDb> db_;
  test::TestWorld tw;
  DriveProbe* a = nullptr;
  DriveProbe* b = nullptr;
  std::ostringstream out;
};

TEST(DriveLexerTest, SplitsWordsTextsAndVectors) {
  std::vector<DriveToken> t;
  std::string err;
  // One line holds every hard case: leading spaces, a quoted name inside a word, escaped quotes, a
  // # inside a text and one that does start a comment, and a vector with uneven spacing.
  ASSERT_TRUE(DriveLexer::Lex(R"(  expect Text@"Time Up".text == "say \"hi\" \\ # not a comment" (1, -2.5,3) # note)", t, err))
      << err;
  ASSERT_EQ(t.size(), 5u);
  EXPECT_EQ(t[0].text, "expect");
  // Columns count from 1 and include the two leading spaces.
  EXPECT_EQ(t[0].column, 3);
  EXPECT_EQ(t[1].kind, DriveToken::Kind::Word);
  // Quotes inside a word are kept for the path parser to read, while a text token has lost its
  // outer quotes and its escapes by the time it is returned.
  EXPECT_EQ(t[1].text, R"(Text@"Time Up".text)");
  EXPECT_EQ(t[2].text, "==");
  EXPECT_EQ(t[3].kind, DriveToken::Kind::Text);
  EXPECT_EQ(t[3].text, R"(say "hi" \ # not a comment)");
  EXPECT_EQ(t[4].kind, DriveToken::Kind::Vector);
  // A tuple carries its size and four slots; the slot that is not used stays 0.
  EXPECT_EQ(t[4].vector, (Tuple{3, {1, -2.5, 3, 0}}));

  // t still holds the five tokens of the line above, so this also shows that Lex empties the list
  // first.
  ASSERT_TRUE(DriveLexer::Lex("# only a comment", t, err));
  EXPECT_TRUE(t.empty());
  ASSERT_TRUE(DriveLexer::Lex(R"(load "")", t, err));
  // An empty text still counts as a token, which keeps load "" apart from load with no argument.
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[1].kind, DriveToken::Kind::Text);
  EXPECT_EQ(t[1].text, "");
}

TEST(DriveLexerTest, RejectsBrokenTextsAndVectors) {
  // The vector rows stand on both sides of the limit of 2 to 4 numbers, with one and with five.
  // The last row shows that a token may not touch the end of a vector.
  struct Case {
    const char* line;
    const char* message;
  } cases[] = {
      {R"(echo "open)", "column 6: text not closed"},
      {R"(echo "bad \n escape")", "unknown escape"},
      {"set A.p (1, 2", "vector not closed"},
      {"set A.p (1, x, 3)", "\"x\" is not a number"},
      {"set A.p (1)", "2 to 4 numbers"},
      {"set A.p (1, 2, 3, 4, 5)", "2 to 4 numbers"},
      {"set A.p (1, 2)x", "space expected"},
  };
  for (const Case& c : cases) {
    std::vector<DriveToken> t;
    std::string err;
    EXPECT_FALSE(DriveLexer::Lex(c.line, t, err)) << c.line;
    EXPECT_NE(err.find(c.message), std::string::npos) << c.line << " -> " << err;
  }
}

TEST(DrivePathTest, ParsesSegmentsAndRejectsMalformedPaths) {
  // The dot inside the quotes belongs to the object name, so it does not split the path.
  DrivePath::Parsed p = DrivePath::Parse(R"(Text@"Time.Up".levels[2].items[-1].x)");
  EXPECT_EQ(p.className, "Text");
  EXPECT_TRUE(p.hasObject);
  EXPECT_EQ(p.objectName, "Time.Up");
  // Names and indexes are separate segments: levels, [2], items, [-1] and x make five.
  ASSERT_EQ(p.rest.size(), 5u);
  EXPECT_EQ(p.rest[0].name, "levels");
  EXPECT_TRUE(p.rest[1].isIndex);
  EXPECT_EQ(p.rest[1].index, 2);
  // A negative index is well formed, so parsing accepts it. Only resolving it against a real list
  // fails.
  EXPECT_EQ(p.rest[3].index, -1);
  EXPECT_EQ(p.rest[4].name, "x");

  for (const char* bad : {"A.", "A[x]", "A[1", "A@", "A@\"\"", ".x", "A..b", "A-b", "A@\"open"})
    EXPECT_THROW(DrivePath::Parse(bad), DriveBadLine) << bad;
}

TEST_F(DriveTest, ReadsFieldsMembersAndStatics) {
  // Both values outlive a test, so they are set here rather than assumed.
  DriveProbe::shared = 4;
  gProbeLevel = 9;
  // Texts come out in quotes and enum values as their number, so Idle reads 0. An unset reference
  // and the parent of a root object read as absent, not as errors. A class name after an object
  // steps to its component, as in other.DriveProbe.
  struct Case {
    const char* path;
    const char* text;
  } cases[] = {
      {"DriveProbe.title", "\"alpha\""},
      {"DriveProbe@\"Beta Two\".title", "\"beta\""},
      {"DriveProbe.count", "3"},
      {"DriveProbe.hits", "0"},
      {"DriveProbe.pos", "(1, 2, 3)"},
      {"DriveProbe.pos.z", "3"},
      {"DriveProbe.tint.a", "1"},
      {"DriveProbe.mode", "0"},
      {"DriveProbe.stats[1].hp", "20"},
      {"DriveProbe.stats.Count", "2"},
      {"DriveProbe.other.name", "\"Beta Two\""},
      {"DriveProbe.other.child[0].name", "\"Kid\""},
      {"DriveProbe.other.child[0].position", "(1, 2, 0)"},
      {"DriveProbe.other.child[0].localPosition", "(0, 2, 0)"},
      {"DriveProbe.other.child[0].parent.tag", "\"Enemy\""},
      {"DriveProbe.other.DriveProbe.title", "\"beta\""},
      {"DriveProbe.peer.title", "\"beta\""},
      {"DriveProbe.peer.peer", "absent"},
      {"DriveProbe.parent", "absent"},
      {"DriveProbe.name", "\"Alpha\""},
      {"DriveProbe.active", "true"},
      {"DriveProbe.enabled", "true"},
      {"DriveProbe.Transform.enabled", "true"},
      {"DriveProbe.doubled", "6"},
      {"DriveProbe.shared", "4"},
      {"ProbeGlobals.level", "9"},
  };
  for (const Case& c : cases) {
    std::string got;
    try {
      // A path that throws is turned into text, so it fails its own row with the reason and the
      // remaining rows still run.
      got = Read(c.path);
    } catch (const std::exception& e) {
      got = std::string("threw: ") + e.what();
    }
    EXPECT_EQ(got, c.text) << c.path;
  }
}

TEST_F(DriveTest, WritesConvertAndRunTheirHooks) {
  // Written values arrive as 64-bit integers, doubles, texts or tuples and are converted to the
  // field's own type, such as an integer into a float member or "Run" into the enum.
  Write("DriveProbe.count", std::int64_t{5});
  EXPECT_EQ(a->count, 5);
  EXPECT_EQ(a->afterSets, 1);
  // A member of a nested record runs the afterSet of the component's field that holds it.
  Write("DriveProbe.stats[0].armor", 2.25);
  EXPECT_FLOAT_EQ(a->stats[0].armor, 2.25f);
  EXPECT_EQ(a->afterSets, 2);
  Write("DriveProbe.pos.y", std::int64_t{7});
  EXPECT_EQ(a->pos, Vec3(1, 7, 3));
  Write("DriveProbe.mode", std::string("Run"));
  EXPECT_EQ(a->mode, ProbeMode::Run);
  Write("DriveProbe.doubled", std::int64_t{20});
  EXPECT_EQ(a->count, 10);

  // References take what the path names: the object, or the component of the field's type.
  Write("DriveProbe.peer", DrivePath::Read(DrivePath::Resolve(tw.world, "DriveProbe")));
  // The bare class path names Alpha's own probe, so the reference points to itself. The next write
  // gives an object instead, and the probe on that object is taken.
  EXPECT_EQ(a->peer.Get(), a);
  Write("DriveProbe.peer", DrivePath::Read(DrivePath::Resolve(tw.world, "DriveProbe.other")));
  EXPECT_EQ(a->peer.Get(), b);
  Write("DriveProbe.other", DrivePath::Read(DrivePath::Resolve(tw.world, "DriveProbe.other.child[0]")));
  EXPECT_EQ(a->other->Name(), "Kid");
  // Writing absent clears the reference.
  Write("DriveProbe.other", Absent{});
  EXPECT_FALSE(a->other.IsAlive());

  tw.log.Clear();
  // Four writes make just two log lines. The first hides the object, so disabling its probe
  // changes nothing more, and showing the object again leaves the disabled probe silent. The last
  // write turns off Alpha's probe.
  Write("DriveProbe@\"Beta Two\".active", false);
  EXPECT_FALSE(b->Owner().ActiveSelf());
  Write("DriveProbe@\"Beta Two\".enabled", false);
  Write("DriveProbe@\"Beta Two\".active", true);
  Write("DriveProbe.enabled", false);
  EXPECT_FALSE(a->Enabled());
  EXPECT_EQ(tw.Lines(), (std::vector<std::string>{"beta disable", "alpha disable"}));

  // Both are disabled now, so only a named object reaches one.
  Write("DriveProbe@Alpha.position", Tuple{3, {4, 5, 6}});
  EXPECT_EQ(a->GetTransform().Position(), Vec3(4, 5, 6));
  Write("DriveProbe@Alpha.rotation", Tuple{3, {0, 90, 0}});
  // The angle has been through the stored rotation and back, so it is compared with a tolerance.
  EXPECT_NEAR(a->GetTransform().EulerAngles().y, 90, 1e-3);
  Write("DriveProbe@Alpha.name", std::string("Renamed"));
  EXPECT_EQ(a->Owner().Name(), "Renamed");
}

TEST_F(DriveTest, UnknownNamesAreBadLinesAndMissingThingsAreFailures) {
  // Clearing the reference makes DriveProbe.peer.title a valid path with nothing at its end, which
  // must count as a failure and not as a bad line.
  a->peer.Reset();
  // The split is between names that no type has, which can never work, and things that are merely
  // not there now: an index out of range, an object nobody has, an unset reference, or a known
  // type without an instance.
  struct Case {
    const char* path;
    bool badLine;
  } cases[] = {
      {"Nope.x", true},
      {"DriveProbe.nope", true},
      {"DriveProbe.stats[0].nope", true},
      {"DriveProbe.pos.w", true},
      {"DriveProbe.title.x", true},
      {"DriveProbe.count[0]", true},
      {"DriveProbe.other.nope", true},
      {"ProbeGlobals.nope", true},
      {"DriveProbe.stats[2]", false},
      {"DriveProbe.stats[-1]", false},
      {"DriveProbe.other.child[3]", false},
      {"DriveProbe@Nobody.count", false},
      {"DriveProbe.peer.title", false},
      {"DriveProbe.parent.name", false},
      {"FixtureLogger.label", false},
  };
  for (const Case& c : cases) {
    try {
      DrivePath::Read(DrivePath::Resolve(tw.world, c.path));
      // Resolving without an exception is an error for every row, whichever kind it expects.
      ADD_FAILURE() << c.path << " resolved";
    } catch (const DriveBadLine&) {
      EXPECT_TRUE(c.badLine) << c.path << " was a bad line";
    } catch (const DriveFailure&) {
      EXPECT_FALSE(c.badLine) << c.path << " was a failure";
    }
  }
  EXPECT_THROW(Write("DriveProbe.count", std::string("three")), DriveBadLine);
  EXPECT_THROW(Write("DriveProbe.activeInHierarchy", false), DriveBadLine);
  EXPECT_THROW(Write("DriveProbe.stats", std::int64_t{1}), DriveBadLine);
  // Writes were tried on both fields that have a hook, and a refused write must stop before it
  // runs.
  EXPECT_EQ(a->afterSets, 0);
}

TEST_F(DriveTest, ScriptStatusesAndMessages) {
  // The rows share one world, so their order matters. The second row leaves mode at Run, and the
  // check for frame 0 has to come before the row that runs a frame. A row that expects "" only
  // tests the status, since an empty text is found in any output.
  struct Case {
    const char* script;
    int status;
    const char* output;  // a part of what the run prints
  } cases[] = {
      {"expect DriveProbe.count == 3\nexpect DriveProbe.speed == 0.1\nexpect DriveProbe.pos ~= (1, 2, 3.00001)", 0, ""},
      {"expect DriveProbe.mode == Idle\nset DriveProbe.mode Run\nexpect DriveProbe.mode == \"Run\"", 0, ""},
      {"expect DriveProbe.other == DriveProbe@\"Beta Two\"\nexpect DriveProbe.peer.peer == absent", 0, ""},
      {"expect count DriveProbe == 2\nexpect tagged Enemy == 1\nexpect scene == \"\"\nexpect frame == 0", 0, ""},
      {"set store \"Game Type\" 2\nexpect store \"Game Type\" >= 2\nstore clear\nexpect store \"Game Type\" == absent", 0, ""},
      {"echo DriveProbe.stats[0].hp\necho store nokey\necho 2.5", 0, "DriveProbe.stats[0].hp = 10\nstore \"nokey\" = absent\n2.5\n"},
      {"\n# comment\nexpect DriveProbe.count == 4", 1,
       "inline.drive:3: expectation failed\n  expect DriveProbe.count == 4\n  expected: == 4\n  actual:   3\n"},
      {"expect DriveProbe.count > DriveProbe.stats[0].hp", 1, "expected: > 10 (DriveProbe.stats[0].hp)"},
      {"expect DriveProbe@Nobody.count == 1", 1, "actual:   (no DriveProbe on an object named \"Nobody\")"},
      {"expect DriveProbe.count == 4\nthis is not run", 2, "inline.drive:2: unknown command \"this\""},
      {"frames 1\nexpect DriveProbe.cont == 3", 2, "inline.drive:2: DriveProbe has no field or member \"cont\""},
      {"expect DriveProbe.count 3", 2, "\"3\" is not an operator"},
      {"expect DriveProbe.count == 3 4", 2, "unexpected \"4\""},
      {"expect DriveProbe.title < 3", 2, "compares numbers"},
      {"frames -1", 2, "frames takes a count"},
      {"load", 2, "load takes a scene name or a .json file"},
      {"set DriveProbe.count", 2, "a value missing"},
      {"set timescale fast", 2, "timescale takes a number, not \"fast\" (unknown class \"fast\")"},
      {"set store k lots", 2, "the store holds 32-bit integers, not \"lots\""},
      {"expect DriveProbe.count", 2, "an operator (== != < <= > >= ~=) missing"},
      {"echo", 2, "a value missing"},
      {"call DriveProbe", 2, "call takes Class.Operation [ARG ...]"},
      {"wait soon", 2, "wait takes seconds"},
      {"set store k 1.5", 2, "32-bit integers"},
      {"set store k 3000000000", 2, "32-bit integers"},
      {"store wipe", 2, "store clear"},
      {"load \"No Such Scene\"", 2, "no scene named \"No Such Scene\""},
      {"load missing.json", 2, "no scene file"},
      {"quit extra", 2, "unexpected \"extra\""},
      {"expect log notquoted", 2, "takes a quoted text"},
      {"call DriveProbe.Heal", 2, "DriveProbe has no operation \"Heal\""},
      {"call DriveProbe.Hit 1 2 3", 2, "takes 0 or 1 or 2 arguments, not 3"},
      {"call DriveProbe.Hit \"hard\"", 2, "argument 1 of DriveProbe.Hit"},
      {"call DriveProbe.SetMode Sprint", 2, "\"Sprint\" is not a member of ProbeMode (Idle, Run)"},
      {"call Nope.Hit", 2, "unknown class \"Nope\""},
  };
  // The row whose first line would fail still expects status 2 for the unknown command on its
  // second. Commands are therefore checked before anything runs; otherwise the false expectation
  // would end it with 1.
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.script), c.status) << c.script << "\n" << out.str();
    EXPECT_NE(out.str().find(c.output), std::string::npos) << c.script << "\n---\n" << out.str();
  }
}

// Paths, calls and counts take live instances (enabled, on an object active in the
// hierarchy); naming the object reaches one that is not live.
TEST_F(DriveTest, PathsCallsAndCountsTakeOnlyLiveInstances) {
  // Alpha needs a parent so the third case can hide it through the hierarchy while its own active
  // flag stays on.
  GameObject& holder = tw.world.CreateObject("Holder");
  tw.world.SetParent(a->Owner().GetTransform(), &holder.GetTransform(), false);
  struct Case {
    const char* hide;
    const char* show;
  } cases[] = {
      {"set DriveProbe@Alpha.enabled false", "set DriveProbe@Alpha.enabled true"},
      {"set DriveProbe@Alpha.active false", "set DriveProbe@Alpha.active true"},
      {"set DriveProbe@Alpha.parent.active false", "set DriveProbe@Alpha.parent.active true"},
  };
  int hits = 0;
  for (const Case& c : cases) {
    // While Alpha is hidden, the bare class path, the count, the call and the write must all
    // settle on the second probe, and only the path naming Alpha reaches it. The script ends by
    // showing it again, so the next case starts with two live probes and Alpha first.
    ASSERT_EQ(Run(std::string(c.hide) +
                  "\nexpect DriveProbe.title == \"beta\"\nexpect count DriveProbe == 1\n"
                  "expect DriveProbe@Alpha.title == \"alpha\"\ncall DriveProbe.Hit\nset DriveProbe.count 8\n" +
                  c.show + "\nexpect DriveProbe.title == \"alpha\"\nexpect count DriveProbe == 2"),
              0)
        << c.hide << "\n" << out.str();
    // The expected total goes up by one per case, which shows that each call reached this probe
    // once.
    EXPECT_EQ(b->hits, ++hits) << c.hide;
    EXPECT_EQ(b->count, 8) << c.hide;
    EXPECT_EQ(a->hits, 0) << c.hide;
  }
  // With neither probe live, a count is simply 0 and a named path still reads, but a bare call has
  // no target and ends as a failure with status 1.
  const std::string none = "set DriveProbe@Alpha.enabled false\nset DriveProbe@\"Beta Two\".active false\n";
  EXPECT_EQ(Run(none + "expect count DriveProbe == 0\nexpect DriveProbe@\"Beta Two\".title == \"beta\""), 0)
      << out.str();
  EXPECT_EQ(Run(none + "call DriveProbe.Hit"), 1);
  EXPECT_NE(out.str().find("no live DriveProbe (2 disabled or on inactive objects: name one with DriveProbe@NAME)"),
            std::string::npos)
      << out.str();
  // The refused call must not fall back on a hidden probe, so the total stays where the loop left
  // it.
  EXPECT_EQ(b->hits, hits);
}

TEST_F(DriveTest, CallChoosesTheOverloadByArgumentCount) {
  // Arguments may be paths: the third call passes Alpha's count, 3, as the damage and 2.5 as the
  // force. The last call goes through a reference to reach the second probe.
  ASSERT_EQ(Run("call DriveProbe.Hit\ncall DriveProbe@\"Beta Two\".Hit 4\ncall DriveProbe.Hit DriveProbe.count 2.5\n"
                "call DriveProbe.SetMode Run\ncall DriveProbe.peer.Hit"),
            0)
      << out.str();
  EXPECT_EQ(a->hits, 2);
  EXPECT_EQ(a->lastDamage, 3);
  EXPECT_FLOAT_EQ(a->lastForce, 2.5f);
  EXPECT_EQ(a->mode, ProbeMode::Run);
  EXPECT_EQ(b->hits, 2);
  // The later call without arguments raises hits but leaves the damage of the earlier one, 4.
  EXPECT_EQ(b->lastDamage, 4);
}

TEST_F(DriveTest, LogExpectationsFollowOrderAndTheLastLoad) {
  // The scene path is relative to the folder of the inline script, not to the directory the test
  // is started in.
  const std::string scene = "load ../fixtures/drive/timing.json\n";
  EXPECT_EQ(Run(scene + "expect log \"clock create\"\nexpect log \"clock enable\""), 0) << out.str();
  // Each match starts the next search after it, so a run of them checks order.
  EXPECT_EQ(Run(scene + "expect log \"clock enable\"\nexpect log \"clock create\""), 1);
  // The message names the last match as well as the missing line, so a line that came too early
  // can be told from one that was never written.
  EXPECT_NE(out.str().find("expected: log line \"clock create\" after \"clock enable\""), std::string::npos)
      << out.str();
  // logcount and nolog look only at what was written since the last load: two lines with "x"
  // before it become 0 after it, while the scene's own create line counts once again.
  EXPECT_EQ(Run(scene + "call FixtureLogger.Say \"x\"\ncall FixtureLogger.Say \"x\"\nexpect logcount \"x\" == 2\n" +
                scene + "expect logcount \"x\" == 0\nexpect nolog \"x\"\nexpect logcount \"clock create\" == 1"),
            0)
      << out.str();
  EXPECT_EQ(Run(scene + "expect nolog \"clock create\""), 1);
  EXPECT_NE(out.str().find("written 1 time"), std::string::npos) << out.str();
}

// Loads forget the captured lines that nothing can read any more; what can still be read stays.
TEST_F(DriveTest, LogExpectationsReachAcrossLoadsAsBefore) {
  const std::string scene = "load ../fixtures/drive/timing.json\n";
  EXPECT_EQ(Run("call FixtureLogger.Say \"early\"\n" + scene + scene + "expect log \"early\""), 1) << out.str();
  // Unlike logcount, expect log still finds a line written before the last load, here with two
  // loads in between.
  EXPECT_EQ(Run(scene + "call FixtureLogger.Say \"early\"\n" + scene + scene + "expect log \"early\""), 0) << out.str();
  // The match on "m" moves the search forward, and "n" is still found after two loads. The failure
  // then names "n" as the last match, so loading has not reset the search position.
  EXPECT_EQ(Run(scene + "call FixtureLogger.Say \"m\"\nexpect log \"m\"\ncall FixtureLogger.Say \"n\"\n" + scene +
                scene + "expect log \"n\"\nexpect log \"never\""),
            1);
  EXPECT_NE(out.str().find("log line \"never\" after \"n\""), std::string::npos) << out.str();
  // A line that expect log could still reach must not count for nolog or logcount once a new scene
  // has loaded.
  EXPECT_EQ(Run(scene + "call FixtureLogger.Say \"x\"\n" + scene + "expect nolog \"x\"\n" + scene +
                "expect logcount \"clock create\" == 1"),
            0)
      << out.str();
}

TEST_F(DriveTest, WaitRunsFramesOfUnscaledTime) {
  // At 60 frames a second, waiting 0.5 seconds takes 30 frames. Game time stands still at time
  // scale 0, so a wait measured in scaled time would never end. Two more frames make 32.
  ASSERT_EQ(Run("set timescale 0\nwait 0.5\nexpect frame == 30\nexpect time == 0\nframes 2\nexpect frame == 32"), 0)
      << out.str();
  EXPECT_EQ(tw.world.Time().frame, 32);
  // After quit the world runs no more frames, so frames and wait return at once and the counter
  // stays at 32. The script itself goes on, and its remaining lines are still checked.
  ASSERT_EQ(Run("quit\nframes 3\nwait 1\nexpect frame == 32\nexpect DriveProbe.count == 3"), 0) << out.str();
}

TEST_F(DriveTest, RegisteredCommandsSeeTheLineAndReportBothKinds) {
  // A command reports in two ways: a returned text is a bad line with status 2, and text in
  // ctx.failure is a failure with status 1. An empty return with no failure set means success.
  // Exceptions from resolving a path keep the status of their own kind.
  DriveCommands::Register("poke", [](DriveContext& ctx) -> std::string {
    if (ctx.Count() < 2) return "poke takes a path";
    std::size_t pos = 2;
    Value v = pos < ctx.Count() ? ctx.Eval(pos) : Value(std::int64_t{1});
    DriveNode n = ctx.Resolve(ctx.Text(1));
    double old = 0, add = 0;
    AsNumber(DrivePath::Read(n), old);
    // The value is checked before the write, so a poke that fails leaves the field as it was.
    if (!AsNumber(v, add)) {
      ctx.failure = "poke adds numbers";
      return "";
    }
    DrivePath::Write(n, old + add);
    ctx.RunFrames(1);
    return "";
  });
  // Count starts at 3 and stats[0].hp is 10, which gives 13. The one frame comes from the command
  // itself, not from the script.
  EXPECT_EQ(Run("poke DriveProbe.count DriveProbe.stats[0].hp\nexpect DriveProbe.count == 13\nexpect frame == 1"), 0)
      << out.str();
  EXPECT_EQ(Run("poke"), 2);
  EXPECT_NE(out.str().find("inline.drive:1: poke takes a path"), std::string::npos) << out.str();
  EXPECT_EQ(Run("poke DriveProbe.count \"x\""), 1);
  EXPECT_NE(out.str().find("failed: poke adds numbers"), std::string::npos) << out.str();
  // The unknown field is found by Resolve inside the command, and its exception still ends the run
  // as a bad line.
  EXPECT_EQ(Run("poke DriveProbe.nope"), 2);
}

}  // namespace
}  // namespace rw
