// The dead body is posed bone by bone like the living one, matching children by name.
#include <gtest/gtest.h>

#include "combat/DamageManager1.h"
#include "platform/Objects.h"
#include "support/TestSupport.h"

namespace rw {
namespace {

// Builds two small hierarchies that share only some names, copies the pose of the first onto the
// second, and checks matched bones in world space and unmatched ones in local space.
TEST(DamageManager1Test, PosesMatchingBonesAndLeavesTheOthersInTheTemplatesPose) {
  test::TestWorld tw;
  GameObject& living = CreateObject("Zombie");
  GameObject& spine = CreateObject("Spine");
  spine.GetTransform().SetParent(&living.GetTransform());
  GameObject& head = CreateObject("Head");
  head.GetTransform().SetParent(&spine.GetTransform());
  living.GetTransform().SetPosition({5, 0, 5});
  spine.GetTransform().SetLocalPosition({0, 1, 0});
  head.GetTransform().SetLocalPosition({0.3f, 0.8f, 0});
  head.GetTransform().SetLocalEulerAngles({0, 0, 40});

  GameObject& body = CreateObject("Body");
  GameObject& bSpine = CreateObject("Spine");
  bSpine.GetTransform().SetParent(&body.GetTransform());
  GameObject& bHead = CreateObject("Head");
  bHead.GetTransform().SetParent(&bSpine.GetTransform());
  GameObject& bTail = CreateObject("Tail");  // no namesake: keeps its pose under its parent
  bTail.GetTransform().SetParent(&bSpine.GetTransform());
  bTail.GetTransform().SetLocalPosition({0, -0.5f, -0.4f});
  GameObject& bTip = CreateObject("Head");  // below an unmatched bone: untouched
  bTip.GetTransform().SetParent(&bTail.GetTransform());
  bTip.GetTransform().SetLocalPosition({0, 0, -0.2f});

  // The roots are named "Zombie" and "Body", so the root pair is posed without a name match; names
  // count only from their children down.
  DamageManager1::CopyTransformsRecurse(living.GetTransform(), body);
  EXPECT_EQ(body.GetTransform().Position(), Vec3(5, 0, 5));
  // The copied root at (5, 0, 5) plus the copied local offset (0, 1, 0).
  EXPECT_EQ(bSpine.GetTransform().Position(), Vec3(5, 1, 5));
  Vec3 hp = bHead.GetTransform().Position(), lp = head.GetTransform().Position();
  EXPECT_NEAR(glm::length(hp - lp), 0, 1e-5);
  EXPECT_NEAR(bHead.GetTransform().EulerAngles().z, 40, 1e-3);
  // Compared locally because its parent, the matched spine, has moved and carries the tail along
  // in world space.
  EXPECT_NEAR(glm::length(bTail.GetTransform().LocalPosition() - Vec3(0, -0.5f, -0.4f)), 0, 1e-6);
  // A "Head" exists in the living body, but not under a "Tail", so a search by name alone would
  // wrongly pose this one.
  EXPECT_NEAR(glm::length(bTip.GetTransform().LocalPosition() - Vec3(0, 0, -0.2f)), 0, 1e-6);
}

}  // namespace
}  // namespace rw
