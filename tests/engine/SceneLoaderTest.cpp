// Scene files and templates: every kind of field, references across the file and into
// templates, per-instance id scopes, and the errors of bad files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/core/SceneCatalog.h"
#include "engine/scene/SceneLoader.h"
#include "platform/Objects.h"
#include "support/TestSupport.h"

namespace rw {
namespace {

using test::TestWorld;

const std::string kFixtures = std::string(ROTWATCH_TEST_DIR) + "/fixtures/scenes";

// The gap between the values lets a number such as 3 be tested as no member.
enum class Mood { Calm = 0, Angry = 5 };

// The defaults matter: a goal that leaves out its count in the file must still have 1.
struct Goal {
  std::string kind;
  int count = 1;
  Mood mood = Mood::Calm;
};

// A list of records inside a record, so that errors have to name deep places such as
// stages[1].goals[0].mood.
struct Stage {
  std::string title;
  List<Goal> goals;
};

// An asset with no data of its own. Its kind is the key it is added under and the word that errors
// use, as in "unknown asset "bong" of kind SceneTestClip".
class SceneTestClip : public Asset {
 public:
  static constexpr const char* kAssetKind = "SceneTestClip";
};

// Writes a log line when created, which is how the tests tell whether hooks have run.
class SceneMarker : public Behaviour {
 public:
  int hits = 0;
  void OnCreate() override { Log::Write("marker:Create"); }
};

// Has a field for each kind of value a scene file can set. The defaults differ from what the tests
// expect after loading, so a field the loader skipped shows up as a failure.
class SceneEverything : public Behaviour {
 public:
  int count = 1;
  float speed = 0;
  double precise = 0;
  bool armed = false;
  std::string label = "none";
  Vec3 offset{0, 0, 0};
  Color tint;
  Quat turn{1, 0, 0, 0};
  Rect area;
  Mood mood = Mood::Calm;
  // Starts at Angry because the test expects Calm, whose value is 0. Starting at Calm would hide a
  // field that was never set.
  Mood moodByNumber = Mood::Angry;
  List<Stage> stages;
  Ref<GameObject> target;
  Ref<Transform> anchor;
  Ref<SceneMarker> marker;
  Ref<Template> spawn;
  Ref<SceneTestClip> clip;
  // Expected to stay unset after loading, as the case of a reference that names nothing.
  Ref<GameObject> nothing;
  List<Ref<GameObject>> targets;
  // Registered with Private, so a file that tries to set it gets an error and the value stays 7.
  int secret = 7;
  void OnCreate() override { Log::Write("everything:Create " + label); }
};

// Every test's fixture calls this, but the registry and the asset library outlive the tests, so
// the types and the clip are added only the first time.
void RegisterSceneTestTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterAllTypes();
  Registry& r = Registry::Get();
  r.AddEnum<Mood>("SceneMood", {{"Calm", 0}, {"Angry", 5}});
  r.AddRecord<Goal>("SceneGoal").Field("kind", &Goal::kind).Field("count", &Goal::count).Field("mood", &Goal::mood);
  r.AddRecord<Stage>("SceneStage").Field("title", &Stage::title).Field("goals", &Stage::goals);
  r.Add<SceneMarker>("SceneMarker").Field("hits", &SceneMarker::hits);
  r.Add<SceneEverything>("SceneEverything")
      .Field("count", &SceneEverything::count)
      .Field("speed", &SceneEverything::speed)
      .Field("precise", &SceneEverything::precise)
      .Field("armed", &SceneEverything::armed)
      .Field("label", &SceneEverything::label)
      .Field("offset", &SceneEverything::offset)
      .Field("tint", &SceneEverything::tint)
      .Field("turn", &SceneEverything::turn)
      .Field("area", &SceneEverything::area)
      .Field("mood", &SceneEverything::mood)
      .Field("moodByNumber", &SceneEverything::moodByNumber)
      .Field("stages", &SceneEverything::stages)
      .Field("target", &SceneEverything::target)
      .Field("anchor", &SceneEverything::anchor)
      .Field("marker", &SceneEverything::marker)
      .Field("spawn", &SceneEverything::spawn)
      .Field("clip", &SceneEverything::clip)
      .Field("nothing", &SceneEverything::nothing)
      .Field("targets", &SceneEverything::targets)
      .Private("secret", &SceneEverything::secret);
  auto clip = std::make_unique<SceneTestClip>();
  clip->name = "bang";
  // The library takes over the clip. "bang" is the one name of this kind added here, and the
  // bad-file cases rely on "bong" being unknown.
  AssetLibrary::Add(SceneTestClip::kAssetKind, std::move(clip));
}

// Each test gets a new world, while the registered types stay shared.
struct SceneLoaderTest : ::testing::Test {
  SceneLoaderTest() { RegisterSceneTestTypes(); }
  TestWorld tw;

  // Parses and builds; the roots, or an empty list with errors filled.
  std::vector<GameObject*> Load(const std::string& file, const std::string& text, std::vector<LoadError>& errors) {
    std::vector<GameObject*> roots;
    auto doc = SceneLoader::ParseText(file, text, errors);
    // A document that did not parse is null and skips the build, and a failed build skips the
    // commit. So no hook runs for a file with any error.
    if (doc && SceneLoader::Build(tw.world, *doc, roots, errors)) tw.world.Commit(roots);
    return roots;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static std::string Joined(const std::vector<LoadError>& errors) {
    std::string s;
    for (auto& e : errors) s += e.ToString() + "\n";
    return s;
  }
};

// The index follows the order in the file. For a template instance the template's children come
// first and the instance's own after them.
GameObject& Child(GameObject& go, int i) { return go.GetTransform().GetChild(i).Owner(); }

TEST_F(SceneLoaderTest, GoodSceneSetsEveryKindOfFieldAndResolvesReferences) {
  std::vector<LoadError> errors;
  std::vector<GameObject*> roots;
  {
    // The document goes before the checks: what the scene refers to must outlive it.
    auto doc = SceneLoader::Parse(kFixtures + "/Everything.json", errors);
    ASSERT_TRUE(doc) << Joined(errors);
    EXPECT_EQ(doc->name, "Everything");
    // Build makes the objects and sets their fields, and Commit then runs their hooks. That order
    // lets a hook such as SceneEverything's OnCreate read its loaded label.
    ASSERT_TRUE(SceneLoader::Build(tw.world, *doc, roots, errors)) << Joined(errors);
    EXPECT_TRUE(tw.Lines().empty()) << "no hook runs before Commit";
    tw.world.Commit(roots);
  }
  ASSERT_EQ(roots.size(), 3u);
  GameObject& hero = *roots[0];
  GameObject& gate = *roots[1];
  GameObject& pickup = *roots[2];

  EXPECT_EQ(hero.Name(), "Hero");
  EXPECT_EQ(hero.Tag(), "Player");
  EXPECT_EQ(hero.Layer(), 3);
  EXPECT_EQ(hero.GetTransform().LocalPosition(), Vec3(1, 2, 3));
  EXPECT_EQ(hero.GetTransform().LocalRotation(), math::FromEuler({0, 90, 0}));
  EXPECT_EQ(hero.GetTransform().LocalScale(), Vec3(2, 2, 2));
  ASSERT_EQ(hero.GetTransform().ChildCount(), 2);
  GameObject& eye = Child(hero, 0);
  EXPECT_EQ(eye.Name(), "Eye");
  EXPECT_EQ(eye.GetTransform().LocalPosition(), Vec3(0, 1.5f, 0));
  // Hero stands at y 2 with scale 2 and Eye is 1.5 above it locally, so Eye's world height is 2 +
  // 2 * 1.5 = 5. The turn about the y axis leaves the height alone.
  EXPECT_FLOAT_EQ(eye.GetTransform().Position().y, 2 + 2 * 1.5f) << "child values are local to the parent";
  GameObject& hidden = Child(hero, 1);
  EXPECT_FALSE(hidden.ActiveSelf());
  EXPECT_FALSE(hidden.ActiveInHierarchy());
  EXPECT_TRUE(eye.ActiveInHierarchy());
  EXPECT_EQ(gate.Name(), "Gate");
  EXPECT_EQ(gate.Tag(), "Untagged");

  auto* e = hero.GetComponent<SceneEverything>();
  ASSERT_NE(e, nullptr);
  EXPECT_FALSE(e->Enabled());
  EXPECT_EQ(e->count, 4);
  EXPECT_FLOAT_EQ(e->speed, 2.5f);
  EXPECT_DOUBLE_EQ(e->precise, 0.125);
  EXPECT_TRUE(e->armed);
  EXPECT_EQ(e->label, "ready");
  EXPECT_EQ(e->offset, Vec3(1, 0, -1));
  EXPECT_EQ(e->tint, (Color{1, 0.5f, 0, 1}));
  EXPECT_EQ(e->turn, math::FromEuler({0, 45, 0}));
  EXPECT_EQ(e->area, (Rect{0, 0, 64, 32}));
  EXPECT_EQ(e->mood, Mood::Angry);
  EXPECT_EQ(e->moodByNumber, Mood::Calm);
  // Checks a list of records that hold lists themselves. The second stage has one goal that leaves
  // members out and one that sets its mood.
  ASSERT_EQ(e->stages.Count(), 2);
  EXPECT_EQ(e->stages[0].title, "first");
  ASSERT_EQ(e->stages[0].goals.Count(), 1);
  EXPECT_EQ(e->stages[0].goals[0].count, 3);
  ASSERT_EQ(e->stages[1].goals.Count(), 2);
  EXPECT_EQ(e->stages[1].goals[0].kind, "reach");
  EXPECT_EQ(e->stages[1].goals[0].count, 1) << "omitted members keep their defaults";
  EXPECT_EQ(e->stages[1].goals[1].mood, Mood::Angry);
  EXPECT_EQ(e->secret, 7);

  EXPECT_EQ(e->target.Get(), &gate) << "a reference to an object later in the file";
  EXPECT_EQ(e->anchor.Get(), &eye.GetTransform()) << "a reference into the children";
  // A reference typed as a component is written as the id of its object, and the loader finds the
  // component on that object.
  EXPECT_EQ(e->marker.Get(), gate.GetComponent<SceneMarker>());
  EXPECT_EQ(gate.GetComponent<SceneMarker>()->hits, 2);
  EXPECT_FALSE(e->nothing.IsAlive());
  ASSERT_TRUE(e->clip.IsAlive());
  EXPECT_EQ(e->clip->name, "bang");

  EXPECT_EQ(pickup.Name(), "Pickup");
  EXPECT_EQ(pickup.Tag(), "Loot");
  EXPECT_EQ(pickup.GetTransform().LocalPosition(), Vec3(5, 0, 0));
  ASSERT_TRUE(e->spawn.IsAlive()) << "a scene's own template outlives its document";
  // The document is gone by now, so this shows the template can still build objects. The position
  // passed in becomes the new object's place in the world.
  GameObject& spawned = Instantiate(e->spawn, {0, 0, 7}, Quat{1, 0, 0, 0});
  EXPECT_EQ(spawned.Name(), "Pickup");
  EXPECT_NE(spawned.GetComponent<SceneMarker>(), nullptr);
  EXPECT_EQ(spawned.GetTransform().Position(), Vec3(0, 0, 7));
}

TEST_F(SceneLoaderTest, TemplateInstancesOverrideAndKeepTheirOwnIds) {
  // Left overrides parts of Turret and Right uses it bare, so each override can be compared with
  // an untouched instance. Pair nests two Turrets, which puts the id "barrel" in the scene four
  // times. "#base" is declared last, so Left refers forward to it.
  const std::string text = R"({ "name": "Turrets",
    "templates": {
      "Turret": { "name": "Turret", "tag": "Enemy",
        "components": [ { "type": "SceneEverything", "fields": { "count": 3, "label": "plain", "target": "#barrel",
                                                               "targets": [ "#barrel", "#barrel" ] } } ],
        "children": [ { "id": "barrel", "name": "Barrel" } ] },
      "Pair": { "name": "Pair", "children": [ { "template": "Turret", "id": "a" }, { "template": "Turret", "id": "b" } ],
        "components": [ { "type": "SceneEverything", "fields": { "target": "#b" } } ] } },
    "objects": [
      { "template": "Turret", "id": "left", "name": "Left", "tag": "Boss", "active": false, "position": [-3, 0, 0],
        "components": [
          { "type": "SceneEverything", "fields": { "label": "left", "anchor": "#base", "targets": [ "#base" ] } },
          { "type": "SceneMarker" } ],
        "children": [ { "name": "Extra" } ] },
      { "template": "Turret", "id": "right" },
      { "template": "Pair" },
      { "id": "base", "name": "Base" } ] })";
  std::vector<LoadError> errors;
  auto roots = Load("turrets.json", text, errors);
  ASSERT_TRUE(errors.empty()) << Joined(errors);
  // Only the entries of "objects" become roots. The templates themselves put nothing in the world.
  ASSERT_EQ(roots.size(), 4u);
  GameObject& left = *roots[0];
  GameObject& right = *roots[1];
  GameObject& pair = *roots[2];
  GameObject& base = *roots[3];

  EXPECT_EQ(left.Name(), "Left");
  EXPECT_EQ(left.Tag(), "Boss");
  EXPECT_FALSE(left.ActiveSelf());
  EXPECT_EQ(left.GetTransform().LocalPosition(), Vec3(-3, 0, 0));
  // Right gives only an id, so its name and tag come from the template. An id is for references
  // and does not become the name.
  EXPECT_EQ(right.Name(), "Turret");
  EXPECT_EQ(right.Tag(), "Enemy");
  EXPECT_TRUE(right.ActiveInHierarchy());

  EXPECT_EQ(left.GetComponents<SceneEverything>().size(), 1u) << "a listed type the template has is overridden";
  EXPECT_NE(left.GetComponent<SceneMarker>(), nullptr) << "a type it lacks is added";
  auto* l = left.GetComponent<SceneEverything>();
  auto* r = right.GetComponent<SceneEverything>();
  // The override lists the same component with other fields, and count keeps the template's 3.
  // Fields are merged one by one, and the component is not replaced whole.
  EXPECT_EQ(l->count, 3);
  EXPECT_EQ(l->label, "left");
  EXPECT_EQ(r->label, "plain");
  EXPECT_EQ(l->anchor.Get(), &base.GetTransform()) << "overrides resolve in the file's scope";

  ASSERT_EQ(left.GetTransform().ChildCount(), 2);
  EXPECT_EQ(Child(left, 0).Name(), "Barrel");
  EXPECT_EQ(Child(left, 1).Name(), "Extra") << "children are appended";
  // The template wrote "#barrel", and Left's override did not touch target, so it still means
  // Left's own barrel.
  EXPECT_EQ(l->target.Get(), &Child(left, 0));
  EXPECT_EQ(r->target.Get(), &Child(right, 0)) << "each instance's ids name its own objects";
  // The template's list is resolved before the override replaces it.
  ASSERT_EQ(l->targets.Count(), 1);
  // A list in an override replaces the template's list and is not added to it: two barrels become
  // the one base.
  EXPECT_EQ(l->targets[0].Get(), &base);
  // Right still has both entries, so Left's override did not reach the template they share.
  ASSERT_EQ(r->targets.Count(), 2);
  EXPECT_EQ(r->targets[1].Get(), &Child(right, 0));

  // Nested: the Pair's "#b" is its second Turret, whose own "#barrel" stays inside it.
  ASSERT_EQ(pair.GetTransform().ChildCount(), 2);
  // Index 1 is the child with id "b", the one that Pair's "#b" names.
  GameObject& b = Child(pair, 1);
  EXPECT_EQ(pair.GetComponent<SceneEverything>()->target.Get(), &b);
  EXPECT_EQ(b.GetComponent<SceneEverything>()->target.Get(), &Child(b, 0));
}

// One broken input and where its error must point. The message is a fragment to look for, while
// path, component and field must match exactly and are empty where the error has none.
struct BadCase {
  const char* what;
  std::string objects;  // the "objects" array's content, or a whole file when it starts with '{'
  std::string path, component, field, message;
};

TEST_F(SceneLoaderTest, BadFilesNameEveryErrorAndBuildNothing) {
  // Wrapped around each case that is not a whole file. Turret has an id inside it that outside
  // objects must not reach, Loop and Knot instance each other, and Self instances itself.
  const std::string templates = R"("templates": {
      "Turret": { "components": [ { "type": "SceneEverything", "fields": { "target": "#barrel" } } ],
                  "children": [ { "id": "barrel" } ] },
      "Loop": { "children": [ { "template": "Knot" } ] },
      "Knot": { "template": "Loop" },
      "Self": { "template": "Self" } })";
  const std::vector<BadCase> cases = {
      {"bad JSON", "{ \"name\": \"Bad\",\n  \"objects\": [\n    { \"name\": \"A\" },, ] }", "", "", "",
       "bad JSON at line 3, column 21"},
      {"unknown top-level key", R"({ "name": "Bad", "objects": [], "object": [] })", "", "", "", "unknown key \"object\""},
      {"missing name", R"({ "objects": [] })", "", "", "name", "no \"name\""},
      {"unknown object key", R"({ "name": "Menu", "positon": [0, 0, 0] })", "Menu", "", "", "unknown key \"positon\""},
      {"unknown component type", R"({ "id": "menu", "children": [ { "id": "panel", "components": [ { "type": "Nope" } ] } ] })",
       "menu/panel", "Nope", "", "unknown component type \"Nope\""},
      {"unknown field", R"({ "name": "Menu", "children": [ { "name": "MainPanel",
          "components": [ { "type": "SceneMarker", "fields": { "hitz": 1 } } ] } ] })",
       "Menu/MainPanel", "SceneMarker", "hitz", "unknown field \"hitz\""},
      {"text for an int", R"({ "name": "A", "components": [ { "type": "SceneEverything", "fields": { "count": "five" } } ] })",
       "A", "SceneEverything", "count", "expected a 32-bit integer, got \"five\""},
      {"int out of range", R"({ "name": "A", "components": [ { "type": "SceneEverything", "fields": { "count": 5000000000 } } ] })",
       "A", "SceneEverything", "count", "expected a 32-bit integer"},
      {"fraction for an int", R"({ "name": "A", "components": [ { "type": "SceneEverything", "fields": { "count": 2.5 } } ] })",
       "A", "SceneEverything", "count", "expected a 32-bit integer, got 2.5"},
      {"short vector", R"({ "name": "A", "position": [1, 2] })", "A", "", "position", "expected [x, y, z]"},
      {"colour out of range", R"({ "name": "A", "components": [ { "type": "SceneEverything", "fields": { "tint": [2, 0, 0] } } ] })",
       "A", "SceneEverything", "tint", "from 0 to 1"},
      {"deep enum member", R"({ "name": "A", "components": [ { "type": "SceneEverything", "fields": {
          "stages": [ { "title": "x" }, { "goals": [ { "mood": "Furious" } ] } ] } } ] })",
       "A", "SceneEverything", "stages[1].goals[0].mood", "\"Furious\" is not a member of SceneMood"},
      {"enum number not a member", R"({ "name": "A", "components": [ { "type": "SceneEverything", "fields": { "mood": 3 } } ] })",
       "A", "SceneEverything", "mood", "3 is not a member of SceneMood"},
      {"unknown record member", R"({ "name": "A", "components": [ { "type": "SceneEverything", "fields": {
          "stages": [ { "titel": "x" } ] } } ] })",
       "A", "SceneEverything", "stages[0].titel", "unknown field \"titel\""},
      {"missing id", R"({ "name": "A", "components": [ { "type": "SceneEverything", "fields": { "target": "#ghost" } } ] })",
       "A", "SceneEverything", "target", "unknown id \"#ghost\""},
      {"ref without #", R"({ "name": "A", "components": [ { "type": "SceneEverything", "fields": { "target": "ghost" } } ] })",
       "A", "SceneEverything", "target", "expected \"#id\" or null"},
      {"template ids stay inside", R"({ "template": "Turret" },
          { "name": "A", "components": [ { "type": "SceneEverything", "fields": { "target": "#barrel" } } ] })",
       "A", "SceneEverything", "target", "unknown id \"#barrel\""},
      {"duplicate id", R"({ "id": "x", "name": "A" }, { "id": "x", "name": "B" })", "B", "", "id", "duplicate id \"x\""},
      {"object lacks the component", R"({ "id": "plain" },
          { "name": "A", "components": [ { "type": "SceneEverything", "fields": { "marker": "#plain" } } ] })",
       "A", "SceneEverything", "marker", "object #plain has no SceneMarker"},
      {"unknown template", R"({ "template": "Zombie", "id": "z1" })", "z1", "", "template", "unknown template \"Zombie\""},
      {"unknown template reference", R"({ "name": "A", "components": [ { "type": "SceneEverything", "fields": { "spawn": "$Zombie" } } ] })",
       "A", "SceneEverything", "spawn", "unknown template \"Zombie\""},
      {"unknown asset", R"({ "name": "A", "components": [ { "type": "SceneEverything", "fields": { "clip": "bong" } } ] })",
       "A", "SceneEverything", "clip", "unknown asset \"bong\" of kind SceneTestClip"},
      {"private field", R"({ "name": "A", "components": [ { "type": "SceneEverything", "fields": { "secret": 1 } } ] })",
       "A", "SceneEverything", "secret", "field secret is not settable"},
      {"no enabled flag", R"({ "name": "A", "components": [ { "type": "Transform", "enabled": false } ] })",
       "A", "Transform", "enabled", "Transform has no enabled flag"},
      {"template recursion through others", R"({ "name": "A", "children": [ { "template": "Loop" } ] })", "Knot", "",
       "template", "template recursion: Loop -> Knot -> Loop"},
      {"template instancing itself", R"({ "template": "Self" })", "Self", "", "template", "template recursion: Self -> Self"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A single object starts with a brace as well, so a whole file is told by its opening key and,
    // for "name", by the value "Bad". A new case whose object is named "Bad" would therefore be
    // taken for a file and get no templates.
    const bool wholeFile = c.objects.rfind("{ \"name\": \"Bad\"", 0) == 0 || c.objects.rfind("{ \"objects\"", 0) == 0;
    const std::string text =
        wholeFile ? c.objects : "{ \"name\": \"Bad\", " + templates + ", \"objects\": [ " + c.objects + " ] }";
    std::vector<LoadError> errors;
    // All cases share one world, so the count is taken anew for each. A failed load must bring it
    // back to this number.
    const std::size_t before = tw.world.Objects().size();
    auto roots = Load("bad.json", text, errors);
    EXPECT_TRUE(roots.empty());
    EXPECT_EQ(tw.world.Objects().size(), before);
    EXPECT_TRUE(tw.Lines().empty()) << "no hook ran";
    bool found = false;
    for (const LoadError& e : errors) {
      // A file may give other errors as well, and these are passed over. Each error that holds the
      // fragment must have the right place, and at least one must exist.
      if (e.message.find(c.message) == std::string::npos) continue;
      found = true;
      EXPECT_EQ(e.file, "bad.json");
      EXPECT_EQ(e.objectPath, c.path);
      EXPECT_EQ(e.component, c.component);
      EXPECT_EQ(e.field, c.field);
    }
    EXPECT_TRUE(found) << "wanted \"" << c.message << "\" in:\n" << Joined(errors);
  }
}

TEST_F(SceneLoaderTest, EveryErrorOfAFileIsReported) {
  // The errors are spread over two objects and a child, with two on A and two on B. D has nothing
  // wrong, but is not built either, because one error fails the whole file.
  const std::string text = R"({ "name": "Many", "objects": [
      { "name": "A", "components": [ { "type": "Nope" }, { "type": "SceneMarker", "fields": { "hits": true } } ] },
      { "name": "B", "components": [ { "type": "SceneEverything", "fields": { "target": "#ghost", "speed": "fast" } } ],
        "children": [ { "name": "C", "scale": "big" } ] },
      { "name": "D", "components": [ { "type": "SceneMarker" } ] } ] })";
  std::vector<LoadError> errors;
  auto roots = Load("many.json", text, errors);
  EXPECT_TRUE(roots.empty());
  EXPECT_TRUE(tw.Lines().empty());
  std::vector<std::string> got;
  for (auto& e : errors) got.push_back(e.ToString());
  // The order shows two passes. Types and plain values are checked object by object, and
  // references are looked up afterwards, when all ids are known. That is why B's unknown id comes
  // after the bad scale of its child C.
  EXPECT_EQ(got, (std::vector<std::string>{
                     "many.json: A: Nope: unknown component type \"Nope\"",
                     "many.json: A: SceneMarker.hits: expected a 32-bit integer, got true",
                     "many.json: B: SceneEverything.speed: expected a number, got \"fast\"",
                     "many.json: B/C: scale: expected [x, y, z], got \"big\"",
                     "many.json: B: SceneEverything.target: unknown id \"#ghost\"",
                 }));
}

TEST_F(SceneLoaderTest, SharedTemplatesInstantiateAndCheckAllListsEveryProblem) {
  const std::string dir = kFixtures + "/check";
  std::vector<LoadError> loadErrors;
  SceneLoader::LoadSharedTemplates(dir + "/templates", loadErrors);
  // One broken file does not stop the others: Barrel is reported and Crate is still loaded. The
  // wrong field value in Sign is not reported here, since loading does not check the fields.
  // CheckAll finds it below.
  ASSERT_EQ(loadErrors.size(), 1u);
  EXPECT_EQ(loadErrors[0].file, dir + "/templates/Barrel.json");
  EXPECT_NE(loadErrors[0].message.find("bad JSON at line 2, column 43"), std::string::npos) << loadErrors[0].message;
  ASSERT_NE(SceneLoader::FindShared("Crate"), nullptr);
  // A file that failed to parse leaves no template behind under its name.
  EXPECT_EQ(SceneLoader::FindShared("Barrel"), nullptr);

  Ref<Template> crate = SceneLoader::FindShared("Crate");
  GameObject& c = Instantiate(crate, {1, 2, 3}, Quat{1, 0, 0, 0});
  EXPECT_EQ(c.Name(), "Crate");
  EXPECT_EQ(c.GetComponent<SceneMarker>()->hits, 1);
  EXPECT_EQ(c.GetTransform().Position(), Vec3(1, 2, 3));
  // The instance ran its create hook without a Commit by the caller, which a scene built by hand
  // needs.
  EXPECT_EQ(tw.Lines(), (std::vector<std::string>{"marker:Create"}));

  // A second world whose folder is the fixture's, with the catalog loaded from there, so that
  // CheckAll has a build order to go through.
  TestWorld checker(WorldOptions{dir});
  ASSERT_EQ(checker.world.Catalog().Load(dir), "");
  // CheckAll must leave the world as it found it, so the count is compared after the call.
  const std::size_t before = checker.world.Objects().size();
  std::vector<std::string> got;
  for (auto& e : SceneLoader::CheckAll(checker.world)) got.push_back(e.ToString());
  EXPECT_EQ(checker.world.Objects().size(), before);
  EXPECT_TRUE(checker.Lines().empty()) << "checking runs no hooks";
  const std::string scene = dir + "/scenes/Broken.json";
  // The full list, in order: the template file that did not parse, then what the scene brings up.
  // The search goes on after the unknown template, or the Counter error at the end would be
  // missing.
  EXPECT_EQ(got, (std::vector<std::string>{
                     loadErrors[0].ToString(),
                     scene + ": Crate Stack/Crat: template: unknown template \"Crat\"",
                     // Once, though two instances and the template's own check meet it.
                     dir + "/templates/Sign.json: Sign: SceneMarker.hits: expected a 32-bit integer, got \"lots\"",
                     scene + ": Counter: SceneMarker.hits: expected a 32-bit integer, got \"many\"",
                 }));
}

TEST_F(SceneLoaderTest, DeepTemplateNestingIsAnError) {
  nlohmann::json templates = nlohmann::json::object();
  // Appended: a literal put in front of a string trips a false -Wrestrict in GCC 12's Release build.
  auto name = [](int i) { return std::string("T").append(std::to_string(i)); };
  // Makes a chain in which T0 holds T1 and so on up to T40. The JSON library reads a list of pairs
  // that start with a text as an object, so the extra pair of braces is what makes "children" an
  // array with one object in it.
  for (int i = 0; i < 40; ++i) templates[name(i)] = {{"children", {{{"template", name(i + 1)}}}}};
  // The chain ends in an empty template that exists, so nothing in it is recursive or unknown.
  // Depth is the only thing wrong with the file.
  templates["T40"] = nlohmann::json::object();
  nlohmann::json scene = {{"name", "Deep"}, {"templates", templates}, {"objects", {{{"template", "T0"}}}}};
  std::vector<LoadError> errors;
  EXPECT_TRUE(Load("deep.json", scene.dump(), errors).empty());
  // One error for the whole chain: the loader stops at the limit and does not report the deeper
  // levels too.
  ASSERT_EQ(errors.size(), 1u) << Joined(errors);
  EXPECT_EQ(errors[0].message, "templates nested deeper than 32");
  // The levels above the limit must be gone as well, not only the one that failed.
  EXPECT_EQ(tw.world.Objects().size(), 0u);
}

TEST(SceneCatalogTest, ReadsTheBuildOrderAndNamesBuildJsonInItsErrors) {
  namespace fs = std::filesystem;
  // The process id in the name keeps test processes that run side by side from sharing a
  // build.json.
  const fs::path dir = fs::temp_directory_path() / ("rotwatch-catalog-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // Opening the stream empties the file first, so each call replaces the whole build.json. The
  // stream closes at the end of the statement, which puts the text on disk before the next Load.
  auto write = [&](const std::string& text) { std::ofstream(dir / "build.json") << text; };
  const std::string buildFile = (dir / "build.json").string();

  write(R"({ "scenes": [ { "name": "MainMenu", "file": "scenes/MainMenu.json" },
                         { "name": "GamePlay 1", "file": "scenes/GamePlay1.json" } ] })");
  SceneCatalog catalog;
  EXPECT_EQ(catalog.Load(dir.string()), "");
  ASSERT_EQ(catalog.Count(), 2);
  EXPECT_EQ(catalog.IndexOf("GamePlay 1"), 1);
  EXPECT_EQ(catalog.IndexOf("Nowhere"), -1);
  // File names in build.json are relative to its folder, and the catalog hands them out joined
  // with it.
  EXPECT_EQ(catalog.At(0)->file, (dir / "scenes/MainMenu.json").string());
  // With two scenes the last position is 1. A position past the end gives null, so callers have to
  // check before using it.
  EXPECT_EQ(catalog.At(2), nullptr);

  struct Case {
    const char* text;
    const char* fragment;
  };
  const std::vector<Case> cases = {
      {"{ \"scenes\": [\n  { \"name\": \"A\" \"file\": \"a.json\" } ] }", "bad JSON at line 2, column 22"},
      {R"({ "scenes": [ { "file": "a.json" } ] })", "scenes[0]: a scene needs a \"name\" text"},
      {R"({ "scenes": [ { "name": "A", "file": "a.json" }, { "name": "A", "file": "b.json" } ] })",
       "scenes[1]: duplicate scene name \"A\""},
      {R"({ "levels": [] })", "expected { \"scenes\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    write(c.text);
    std::string err = catalog.Load(dir.string());
    // rfind from position 0 asks for the path at the very start of the message, not just somewhere
    // in it.
    EXPECT_EQ(err.rfind(buildFile + ": ", 0), 0u) << err;
    EXPECT_NE(err.find(c.fragment), std::string::npos) << err;
  }
  fs::remove_all(dir);
  // The same catalog loads again after its folder is gone.
  std::string missing = catalog.Load(dir.string());
  EXPECT_NE(missing.find(buildFile + ": cannot read"), std::string::npos) << missing;
  // The failed load leaves the catalog empty. The two scenes read at the start must not stay
  // behind as if they were current.
  EXPECT_EQ(catalog.Count(), 0);
}

}  // namespace
}  // namespace rw
