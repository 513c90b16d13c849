// The world owns its systems: it makes, finds, steps in frame order and destroys them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/EngineIo.h"
#include "engine/physics/PhysicsRuntime.h"
#include "platform/Input.h"
#include "support/TestSupport.h"

namespace rw {
namespace {

std::vector<std::string> gSteps;

template <int Order>
class StepSpy final : public EngineSystem {
 public:
  static constexpr int kOrder = Order;
  ~StepSpy() override { gSteps.push_back("gone " + std::to_string(Order)); }
  void SampleInput() override { gSteps.push_back("input " + std::to_string(Order)); }
  void EndFrame() override { gSteps.push_back("end " + std::to_string(Order)); }

 private:
  friend class rw::World;
  explicit StepSpy(World&) {}
};

TEST(WorldSystemsTest, StepInFrameOrderWhateverTheInstallOrderAndGoWithTheWorld) {
  gSteps.clear();
  {
    World world;
    world.Install<StepSpy<40>>();
    auto& first = world.Install<StepSpy<5>>();
    EXPECT_EQ(&world.Install<StepSpy<5>>(), &first);  // one of each
    EXPECT_EQ(world.Find<StepSpy<5>>(), &first);
    EXPECT_EQ(world.Find<StepSpy<7>>(), nullptr);
    world.Frame();
    EXPECT_EQ(gSteps, (std::vector<std::string>{"input 5", "input 40", "end 5", "end 40"}));
    gSteps.clear();
  }
  EXPECT_EQ(gSteps, (std::vector<std::string>{"gone 40", "gone 5"}));
}

TEST(WorldSystemsTest, EachWorldsSystemsAreFoundThroughItAlone) {
  test::TestWorld outer;
  PhysicsRuntime outerPhysics(outer.world);
  EngineIo& outerIo = outer.world.Install<EngineIo>();
  // The engine's own order, not the order of the calls above.
  ASSERT_EQ(outer.world.Systems().size(), 3u);
  EXPECT_EQ(outer.world.Systems().front(), &outerIo);
  EXPECT_EQ(outer.world.Systems().back(), &outerPhysics.Physics());
  EXPECT_EQ(&InputState::Current(), &outerIo.Input());
  outerIo.Input().SetScreenSize(800, 600);
  {
    World inner;
    // A world without systems reads an idle input state, not the other world's.
    EXPECT_EQ(Screen::Width(), 1280);
    EXPECT_EQ(PhysicsSystem::Current(), nullptr);
    EXPECT_EQ(GuiSystem::Current(), nullptr);
    EngineIo& innerIo = inner.Install<EngineIo>();
    EXPECT_EQ(EngineIo::Current(), &innerIo);
    EXPECT_EQ(AudioSystem::Current(), &innerIo.Audio());
  }
  EXPECT_EQ(EngineIo::Current(), &outerIo);
  EXPECT_EQ(Screen::Width(), 800);
  EXPECT_EQ(PhysicsSystem::Current(), &outerPhysics.Physics());
  EXPECT_EQ(NavigationSystem::Current(), &outerPhysics.Navigation());
}

}  // namespace
}  // namespace rw
