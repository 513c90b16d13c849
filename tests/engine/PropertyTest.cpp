// Properties: members read and written through a getter and a setter, the same from a scene
// file, the drive language's paths and the kits; a behaviour's `enabled` is one.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/drive/DriveErrors.h"
#include "engine/drive/DrivePath.h"
#include "engine/scene/SceneLoader.h"
#include "kits/KitLinks.h"
#include "platform/Audio.h"
#include "platform/Reflect.h"
#include "platform/UI.h"
#include "support/TestSupport.h"

namespace rw {
namespace {

using test::TestWorld;

class Dial : public Behaviour {
 public:
  int enables = 0, disables = 0, sets = 0;
  void OnEnable() override { ++enables; }
  void OnDisable() override { ++disables; }
  float Level() const { return level_; }
  // Keeps the level within 0 .. 10, as a bare field could not.
  void SetLevel(float v) {
    ++sets;
    level_ = std::clamp(v, 0.0f, 10.0f);
  }

 private:
  float level_ = 1;
};

class Switches : public Behaviour {
 public:
  List<bool> on;
  GameObject* lastObject = nullptr;
  Dial* lastDial = nullptr;
  void Aim(GameObject* at, Dial* dial) {
    lastObject = at;
    lastDial = dial;
  }
};

void Register() {
  test::RegisterOnce<Dial>("PropertyDial", [](auto& t) {
    t.Property("level", [](const Dial& d) { return d.Level(); }, [](Dial& d, float v) { d.SetLevel(v); })
        .Property("doubled", [](const Dial& d) { return d.Level() * 2; });
  });
  test::RegisterOnce<Switches>("PropertySwitches",
                               [](auto& t) { t.Field("on", &Switches::on).Op("Aim", &Switches::Aim); });
}

std::vector<GameObject*> Load(TestWorld& tw, const std::string& text, std::vector<LoadError>& errors) {
  std::vector<GameObject*> roots;
  auto doc = SceneLoader::ParseText("dials.json", text, errors);
  if (doc && SceneLoader::Build(tw.world, *doc, roots, errors)) tw.world.Commit(roots);
  return roots;
}

TEST(PropertyTest, SceneFilesAndKitsGoThroughTheSetterAndEnabledRunsItsMomentOnce) {
  Register();
  TestWorld tw;
  std::vector<LoadError> errors;
  auto roots = Load(tw, R"({ "name": "Dials", "objects": [
      { "name": "A", "components": [ { "type": "PropertyDial", "fields": { "level": 40 } } ] },
      { "name": "B", "components": [ { "type": "PropertyDial", "enabled": false } ] } ] })",
                    errors);
  ASSERT_TRUE(errors.empty());
  ASSERT_EQ(roots.size(), 2u);
  Dial& a = *roots[0]->GetComponent<Dial>();
  Dial& b = *roots[1]->GetComponent<Dial>();
  EXPECT_EQ(a.sets, 1);
  EXPECT_FLOAT_EQ(a.Level(), 10);
  EXPECT_EQ(a.enables, 1);
  EXPECT_EQ(b.enables, 0);
  EXPECT_EQ(b.disables, 0);

  Value v;
  ASSERT_TRUE(kit::ReadField(a, "doubled", v));
  EXPECT_EQ(v, Value(20.0));
  EXPECT_FALSE(kit::WriteField(a, "doubled", 3.0));  // read-only
  EXPECT_TRUE(kit::WriteField(a, "level", -5.0));
  EXPECT_FLOAT_EQ(a.Level(), 0);
  // Each change of `enabled` runs its moment once; writing the value it has runs none.
  for (int i = 0; i < 2; ++i) EXPECT_TRUE(kit::WriteField(b, "enabled", true));
  EXPECT_EQ(b.enables, 1);
  EXPECT_TRUE(kit::WriteField(b, "enabled", false));
  EXPECT_EQ(b.disables, 1);

  // A file's wrong value is an error that names the property, as for a field.
  errors.clear();
  Load(tw, R"({ "name": "Bad", "objects": [
      { "name": "C", "components": [ { "type": "PropertyDial", "fields": { "level": "high" } } ] } ] })", errors);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].ToString().find("PropertyDial.level"), std::string::npos) << errors[0].ToString();
}

// An object's members and the engine's computed members are properties of their registered
// types, read and written the one way whoever asks.
TEST(PropertyTest, ObjectMembersAndComputedMembersAreRegisteredProperties) {
  TestWorld tw;
  GameObject& parent = tw.world.CreateObject("Parent");
  GameObject& kid = tw.world.CreateObject("Kid");
  tw.world.SetParent(kid.GetTransform(), &parent.GetTransform(), false);
  const TypeInfo* object = Registry::Get().Find("GameObject");
  ASSERT_NE(object, nullptr);
  void* owner = static_cast<Object*>(&parent);
  const FieldDesc* position = object->FindField("position");
  ASSERT_NE(position, nullptr);
  EXPECT_EQ(position->Write(owner, Tuple{3, {1, 2, 3, 0}}), "");
  EXPECT_EQ(kid.GetTransform().Position(), Vec3(1, 2, 3));  // the child moved with it
  EXPECT_EQ(object->FindField("active")->Write(owner, false), "");
  EXPECT_FALSE(kid.ActiveInHierarchy());
  EXPECT_NE(object->FindField("activeInHierarchy")->Write(owner, true), "");  // read-only
  const FieldDesc* child = object->FindField("child");
  ASSERT_TRUE(child && child->IsIndexed());
  ASSERT_EQ(child->count(owner), 1u);
  EXPECT_EQ(child->getAt(owner, 0), Value(kid.GetHandle()));
  EXPECT_EQ(object->FindField("parent")->Read(static_cast<Object*>(&kid)), Value(parent.GetHandle()));

  // Members that used to live beside the registry: a kit reads them as fields.
  auto& image = tw.world.CreateObject("Picture").AddComponent<Image>();
  EXPECT_TRUE(kit::WriteField(image, "alpha", 0.25));
  EXPECT_FLOAT_EQ(image.color.a, 0.25f);
  auto& source = tw.world.CreateObject("Speaker").AddComponent<AudioSource>();
  Value playing;
  ASSERT_TRUE(kit::ReadField(source, "isPlaying", playing));
  EXPECT_EQ(playing, Value(false));
  ASSERT_TRUE(kit::ReadField(source, "gameObject", playing));
  EXPECT_EQ(playing, Value(source.Owner().GetHandle()));

  // The drive language reaches the same properties.
  EXPECT_EQ(DrivePath::Read(DrivePath::Resolve(tw.world, "Image.gameObject.parent")), Value(Absent{}));
  DrivePath::Write(DrivePath::Resolve(tw.world, "AudioSource.gameObject.localScale"), Tuple{3, {2, 2, 2, 0}});
  EXPECT_EQ(source.GetTransform().LocalScale(), Vec3(2, 2, 2));
  EXPECT_THROW(DrivePath::Resolve(tw.world, "Image.gameObject.child[1]"), DriveFailure);
}

// A list of flags: elements have no address of their own, yet load, read and write as any list's.
TEST(PropertyTest, AListOfBoolLoadsFromAFileAndGoesByElement) {
  Register();
  TestWorld tw;
  std::vector<LoadError> errors;
  auto roots = Load(tw, R"({ "name": "Flags", "objects": [
      { "name": "S", "components": [ { "type": "PropertySwitches", "fields": { "on": [true, false, true] } } ] } ] })",
                    errors);
  ASSERT_TRUE(errors.empty()) << errors[0].ToString();
  Switches& s = *roots[0]->GetComponent<Switches>();
  EXPECT_EQ(std::vector<bool>(s.on.begin(), s.on.end()), (std::vector<bool>{true, false, true}));
  EXPECT_EQ(DrivePath::Read(DrivePath::Resolve(tw.world, "PropertySwitches.on[1]")), Value(false));
  DrivePath::Write(DrivePath::Resolve(tw.world, "PropertySwitches.on[1]"), true);
  EXPECT_TRUE(s.on[1]);
  EXPECT_THROW(DrivePath::Write(DrivePath::Resolve(tw.world, "PropertySwitches.on[0]"), std::int64_t{1}), DriveBadLine);
  EXPECT_THROW(DrivePath::Resolve(tw.world, "PropertySwitches.on[3]"), DriveFailure);

  errors.clear();
  Load(tw, R"({ "name": "Bad", "objects": [
      { "name": "T", "components": [ { "type": "PropertySwitches", "fields": { "on": [true, 1] } } ] } ] })", errors);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].ToString().find("on[1]"), std::string::npos) << errors[0].ToString();
}

// An operation may take scene objects and components: a handle to the object or to any of its
// components names it, absent names none.
TEST(PropertyTest, OperationsTakeObjectsAndComponentsByHandle) {
  Register();
  TestWorld tw;
  auto& s = tw.world.CreateObject("S").AddComponent<Switches>();
  GameObject& target = tw.world.CreateObject("Target");
  auto& dial = target.AddComponent<Dial>();
  const OpDesc* aim = s.Type()->FindOp("Aim", 2);
  ASSERT_NE(aim, nullptr);
  EXPECT_EQ(aim->params[0]()->kind, Kind::Ref);
  const Value byObject[] = {target.GetHandle(), target.GetHandle()};
  aim->invoke(s, byObject);
  EXPECT_EQ(s.lastObject, &target);
  EXPECT_EQ(s.lastDial, &dial);  // found on the named object
  const Value byComponent[] = {dial.GetHandle(), Absent{}};
  aim->invoke(s, byComponent);
  EXPECT_EQ(s.lastObject, &target);
  EXPECT_EQ(s.lastDial, nullptr);
  const Value wrong[] = {std::int64_t{3}, Absent{}};
  EXPECT_THROW(aim->invoke(s, wrong), EngineError);
}

}  // namespace
}  // namespace rw
