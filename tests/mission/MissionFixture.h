#pragma once
// A world with a throwaway store, a log capture and one mission scene loaded from the fixtures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "mission/GameDialogs.h"
#include "mission/GameManager1.h"
#include "mission/ObjectiveHandler.h"
#include "mission/TimeController.h"
#include "platform/Objects.h"
#include "platform/Shooting.h"
#include "platform/Time.h"
#include "progress/GlobalScripts.h"
#include "support/MemoryStore.h"
#include "support/TestSupport.h"

namespace rw::test {

class MissionTest : public ::testing::Test {
 protected:
  MissionTest() {
    GlobalScripts::Reset();
    BulletHitTarget::reportLatch = true;
    GunHandling::drawGui = false;
  }
  ~MissionTest() override { GlobalScripts::Reset(); }

  void Load(const std::string& fixture) {
    ASSERT_TRUE(tw.world.LoadNow(std::string(ROTWATCH_TEST_DIR) + "/fixtures/mission/" + fixture)) << fixture;
  }
  void Frames(int n) { tw.Frames(n); }
  // Runs frames until this much unscaled time has passed (the fixed step is 1/60 s).
  void RunFor(double seconds) { Frames(static_cast<int>(std::lround(seconds * 60))); }

  // Inactive objects too.
  GameObject& Named(std::string_view name) {
    for (auto& go : tw.world.Objects())
      if (go->Name() == name) return *go;
    throw std::runtime_error("no object " + std::string(name));
  }
  // A field by its registered name, private ones included.
  template <class T>
  static T& FieldOf(Component& c, std::string_view name) {
    const FieldDesc* f = c.Type()->FindField(name);
    if (!f) throw std::runtime_error("no field " + std::string(name));
    return *static_cast<T*>(f->address(&c));
  }
  int Count(std::string_view line) const {
    auto lines = tw.Lines();
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
  }

  MemoryStore store;
  TestWorld tw;
};

}  // namespace rw::test
