// Properties: members read and written through a getter and a setter, the same from a scene
// file, the drive language's paths and the kits; a behaviour's `enabled` is one.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene/SceneLoader.h"
#include "kits/KitLinks.h"
#include "platform/Reflect.h"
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

void Register() {
  test::RegisterOnce<Dial>("PropertyDial", [](auto& t) {
    t.Property("level", [](const Dial& d) { return d.Level(); }, [](Dial& d, float v) { d.SetLevel(v); })
        .Property("doubled", [](const Dial& d) { return d.Level() * 2; });
  });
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

}  // namespace
}  // namespace rw
