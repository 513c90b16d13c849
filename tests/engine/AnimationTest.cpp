// Legacy animation (play, cross-fade, queue, speed, wrap modes) and the animator's parameters.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/anim/AnimDetail.h"
#include "engine/anim/AnimSampler.h"
#include "engine/drive/DrivePath.h"
#include "engine/io/EngineIo.h"
#include "platform/Animation.h"
#include "platform/Objects.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/Time.h"
#include "support/TestSupport.h"

namespace rw {
namespace {

using test::TestWorld;

// A clip that moves the child "Arm" from x = from to x = to over `length` seconds.
AnimClip Slide(std::string name, float from, float to, float length, WrapMode wrap = WrapMode::Default) {
  AnimClip c;
  c.name = std::move(name);
  c.wrapMode = wrap;
  AnimCurve curve;
  curve.path = "Arm";
  curve.property = AnimProperty::Position;
  curve.keys = {AnimKey{length, {to, 0, 0}}, AnimKey{0, {from, 0, 0}}};  // out of order on purpose
  c.curves.push_back(curve);
  return c;
}

class AnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject& body = CreateObject("Body");
    arm = &CreateObject("Arm").GetTransform();
    arm->SetParent(&body.GetTransform());
    body.SetActive(false);
    anim = &body.AddComponent<Animation>();
    anim->playAutomatically = false;
    anim->clips = {Slide("Idle", 0, 0, 1, WrapMode::Loop), Slide("Run", 10, 20, 1, WrapMode::Loop),
                   Slide("Wave", 0, 6, 0.5f, WrapMode::Once)};
    body.SetActive(true);
  }
  float ArmX() const { return arm->LocalPosition().x; }
  // Frames of 1/60 s until `seconds` have passed.
  void Run(double seconds) { w.Frames(static_cast<int>(seconds * 60 + 0.5)); }

  TestWorld w;
  EngineIo& io = w.world.Install<EngineIo>();
  Transform* arm = nullptr;
  Animation* anim = nullptr;
};

TEST_F(AnimationTest, PlaySamplesTheClipOnTheChildFoundByPath) {
  ASSERT_TRUE(anim->Play("Run"));
  Run(0.5);
  EXPECT_NEAR(ArmX(), 15, 1e-3);
  EXPECT_EQ(anim->Playing(), "Run");
  EXPECT_FALSE(anim->Play("Fly"));
  EXPECT_EQ(w.Diagnostics().back(), "Animation on 'Body' has no clip 'Fly'");
}

TEST_F(AnimationTest, CrossFadeBlendsThenReachesTheTargetPose) {
  anim->Play("Idle");
  Run(0.25);
  anim->CrossFade("Run", 0.5f);
  Run(0.25);  // half way: Run (at 12.5) weighs 0.5 against Idle (at 0)
  EXPECT_NEAR(ArmX(), 6.25, 0.2);
  EXPECT_TRUE(anim->IsPlaying("Idle"));
  Run(0.25);
  EXPECT_NEAR(ArmX(), 15, 1e-3);  // Run alone, 0.5 s in
  EXPECT_FALSE(anim->IsPlaying("Idle"));
  // Asking again every frame, as a behaviour does, keeps the clip going.
  for (int i = 0; i < 15; ++i) {
    anim->CrossFade("Run", 0.3f);
    w.Frames(1);
  }
  EXPECT_NEAR(ArmX(), 17.5, 1e-3);
}

TEST_F(AnimationTest, AQueuedClipStartsOnlyAfterTheCurrentOneCompletes) {
  anim->Play("Wave");
  anim->PlayQueued("Run");
  Run(0.4);
  EXPECT_EQ(anim->Playing(), "Wave");
  EXPECT_NEAR(ArmX(), 4.8, 1e-3);
  Run(0.1);  // Wave reaches its end in this frame; Run starts from its beginning
  EXPECT_EQ(anim->Playing(), "Run");
  EXPECT_NEAR(ArmX(), 10, 1e-3);
  Run(0.5);
  EXPECT_NEAR(ArmX(), 15, 1e-3);
  // With nothing playing, a queued clip starts at once.
  anim->Stop();
  anim->PlayQueued("Wave");
  EXPECT_TRUE(anim->IsPlaying("Wave"));
}

TEST_F(AnimationTest, EachStateHasItsOwnSpeedAndTimeScaleHoldsIt) {
  anim->Play("Run");
  (*anim)["Run"].speed = 0.5f;
  Run(0.5);
  EXPECT_NEAR(ArmX(), 12.5, 1e-3);
  EXPECT_THROW((*anim)["died"], EngineError);
  EXPECT_EQ(anim->State("died"), nullptr);
  Time::SetScale(0);
  Run(1);
  EXPECT_NEAR(ArmX(), 12.5, 1e-3);
  Time::SetScale(1);
}

TEST_F(AnimationTest, OnceStopsAtTheEndAndHoldsTheLastPose) {
  anim->Play("Wave");
  Run(1);
  EXPECT_FALSE(anim->IsPlaying());
  EXPECT_NEAR(ArmX(), 6, 1e-3);
}

// A sample visits only the playing states: what plays must follow every start and stop, and a
// new clip list that moves the states along it.
TEST_F(AnimationTest, WhatPlaysFollowsStartsStopsAndANewClipList) {
  anim->Play("Run");
  Run(0.5);
  // Run moves from second to third; it goes on from where it was, and Crawl does not start.
  anim->clips = {Slide("Crawl", 100, 100, 1, WrapMode::Loop), Slide("Idle", 0, 0, 1, WrapMode::Loop),
                 Slide("Run", 10, 20, 1, WrapMode::Loop), Slide("Wave", 0, 6, 0.5f, WrapMode::Once)};
  Run(0.25);
  EXPECT_NEAR(ArmX(), 17.5, 1e-3);
  EXPECT_EQ(anim->Playing(), "Run");
  EXPECT_FALSE(anim->IsPlaying("Crawl"));
  anim->Stop("Run");
  EXPECT_FALSE(anim->IsPlaying());
  arm->SetLocalPosition({-1, 0, 0});
  Run(0.1);
  EXPECT_EQ(ArmX(), -1);
  // A faded-out clip stops; a finished one stops after its last pose.
  anim->Play("Crawl");
  anim->CrossFade("Wave", 0.1f);
  Run(0.2);
  EXPECT_FALSE(anim->IsPlaying("Crawl"));
  EXPECT_TRUE(anim->IsPlaying("Wave"));
  Run(0.4);
  EXPECT_FALSE(anim->IsPlaying());
  EXPECT_NEAR(ArmX(), 6, 1e-3);

  // More clips than a figure usually has: the state far down the list plays and stops alike.
  std::vector<AnimClip> many;
  for (int i = 0; i < 70; ++i) many.push_back(Slide("C" + std::to_string(i), static_cast<float>(i), static_cast<float>(i), 1, WrapMode::Loop));
  anim->clips = {};
  for (const AnimClip& c : many) anim->clips.push_back(c);
  anim->Play("C69");
  Run(0.1);
  EXPECT_NEAR(ArmX(), 69, 1e-3);
  anim->CrossFade("C65", 0.1f);
  Run(0.2);
  EXPECT_NEAR(ArmX(), 65, 1e-3);
  EXPECT_EQ(anim->Playing(), "C65");
  anim->Stop();
  EXPECT_FALSE(anim->IsPlaying());
}

// Curve targets are kept between frames; a target that goes or leaves is looked up again.
TEST_F(AnimationTest, APathFollowsDestroysAndNewParents) {
  anim->Play("Run");
  Run(0.5);
  EXPECT_NEAR(ArmX(), 15, 1e-3);
  Transform& body = anim->GetTransform();
  auto moves = [&](Transform* t) {
    t->SetLocalPosition({-1, 0, 0});
    w.Frames(1);
    return t->LocalPosition().x > 0;
  };
  arm->SetParent(nullptr);
  EXPECT_FALSE(moves(arm));
  Transform* second = &CreateObject("Arm").GetTransform();
  second->SetParent(&body);
  EXPECT_TRUE(moves(second));
  Destroy(second->Owner());
  w.Frames(1);
  arm->SetParent(&body);
  EXPECT_TRUE(moves(arm));
  // A clip whose length grows while it plays wraps at the new length.
  anim->clips[1].curves[0].keys.push_back(AnimKey{2, {30, 0, 0}});
  Run(1.0);
  const float t = std::fmod(anim->States()[1].time, 2.0f);
  EXPECT_NEAR(ArmX(), t <= 1 ? 10 + 10 * t : 20 + 10 * (t - 1), 1e-3);
  EXPECT_NEAR(anim->State("Run")->length, 2, 1e-6);
}

// The curve targets a model keeps are looked up again after a change under it, not elsewhere.
TEST_F(AnimationTest, BoundTargetsOutliveChangesOutsideTheModel) {
  Transform& body = anim->GetTransform();
  GameObject& elsewhere = CreateObject("Crate");
  GameObject& hat = CreateObject("Hat");
  hat.GetTransform().SetParent(&body);
  w.Frames(1);
  AnimBindings bindings;
  const std::vector<AnimSampler::Layer> layers = {{&anim->clips[1], 0.5f, WrapMode::Loop, 1, 1}};
  AnimSampler::Apply(body, layers, bindings);
  ASSERT_EQ(bindings.clips.size(), 1u);
  const std::uint64_t bound = bindings.epoch;
  const struct {
    const char* what;
    std::function<void()> change;
    bool under;
  } changes[] = {
      {"an object elsewhere destroyed", [&] { Destroy(elsewhere); }, false},
      {"an object made elsewhere", [&] { CreateObject("Barrel"); }, false},
      {"a child renamed", [&] { hat.SetName("Cap"); }, true},
      {"a child destroyed", [&] { Destroy(hat); }, true},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.what);
    const std::uint64_t before = bindings.epoch;
    c.change();
    w.Frames(1);
    AnimSampler::Apply(body, layers, bindings);
    if (c.under)
      EXPECT_NE(bindings.epoch, before);
    else
      EXPECT_EQ(bindings.epoch, bound);
    EXPECT_NEAR(ArmX(), 15, 1e-3);
  }
}

// Figures made alike read one copy of their clips; a write to one figure's clips, from code or
// from a script, reaches that figure alone and is what it samples from then on.
TEST_F(AnimationTest, AnEditToOneFiguresClipsReachesNoOther) {
  GameObject& twin = CreateObject("Twin");
  Transform* twinArm = &CreateObject("Arm").GetTransform();
  twinArm->SetParent(&twin.GetTransform());
  twin.SetActive(false);
  Animation& other = twin.AddComponent<Animation>();
  other.playAutomatically = false;
  other.clips = anim->clips;
  twin.SetActive(true);
  ASSERT_EQ(other.clips.Identity(), anim->clips.Identity());
  anim->Play("Run");
  other.Play("Run");
  Run(0.5);
  EXPECT_NEAR(ArmX(), 15, 1e-3);
  EXPECT_NEAR(twinArm->LocalPosition().x, 15, 1e-3);
  // Run goes from 10 to 20 over its second; the twin's now ends at 40, the body's starts at -10.
  other.clips[1].curves[0].keys[1].value.x = 40;
  DrivePath::Write(DrivePath::Resolve(w.world, "Animation@Body.clips[1].curves[0].keys[0].value"),
                   Tuple{3, {-10, 0, 0, 0}});
  EXPECT_NE(other.clips.Identity(), anim->clips.Identity());
  Run(0.25);
  EXPECT_NEAR(ArmX(), -10 + 30 * 0.75f, 1e-3);
  EXPECT_NEAR(twinArm->LocalPosition().x, 10 + 30 * 0.75f, 1e-3);
  EXPECT_EQ(anim->clips[1].curves[0].keys[1].value.x, 20);
  EXPECT_EQ(other.clips[1].curves[0].keys[0].value.x, 10);
}

// A figure whose "Head" carries a collider and whose "Arm" does not, both slid by one clip
// (x = 10 t), with a camera at the origin looking along +z or away.
class AnimationDetailTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject& figure = CreateObject("Figure");
    head = &CreateObject("Head").GetTransform();
    arm = &CreateObject("Arm").GetTransform();
    head->SetParent(&figure.GetTransform());
    arm->SetParent(&figure.GetTransform());
    head->Owner().AddComponent<SphereCollider>();
    figure.SetActive(false);
    anim = &figure.AddComponent<Animation>();
    anim->playAutomatically = false;
    AnimClip swing = Slide("Swing", 0, 10, 1, WrapMode::Loop);
    AnimCurve onHead = swing.curves[0];
    onHead.path = "Head";
    swing.curves.push_back(onHead);
    anim->clips = {swing};
    figure.SetActive(true);
    anim->Play("Swing");
    GameObject& eye = CreateObject("Eye");
    eye.SetTag("MainCamera");
    camera = &eye.AddComponent<Camera>();
  }
  void Place(float z, bool facing) {
    anim->GetTransform().SetPosition({0, 0, z});
    camera->GetTransform().SetRotation(facing ? Quat(1, 0, 0, 0) : math::FromEuler({0, 180, 0}));
  }
  // Of n frames, how many posed the arm (the head is posed on every one).
  int FullFrames(int n) {
    int full = 0;
    for (int i = 0; i < n; ++i) {
      arm->SetLocalPosition({-1, 0, 0});
      w.Frames(1);
      EXPECT_NEAR(head->LocalPosition().x, 10 * std::fmod(anim->States()[0].time, 1.0f), 1e-3);
      full += arm->LocalPosition().x >= 0;
    }
    return full;
  }

  TestWorld w;
  EngineIo& io = w.world.Install<EngineIo>();
  Transform* head = nullptr;
  Transform* arm = nullptr;
  Animation* anim = nullptr;
  Camera* camera = nullptr;
};

TEST_F(AnimationDetailTest, SeenNearbyEveryFrameFarOnSomeOutOfSightOnlyWhatCarriesColliders) {
  const struct {
    float z;
    bool facing;
    int full;  // of 8 frames
  } cases[] = {{5, true, 8}, {30, true, 4}, {60, true, 2}, {5, false, 0}, {60, false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "at " << c.z << (c.facing ? " in view" : " behind"));
    Place(c.z, c.facing);
    EXPECT_EQ(FullFrames(8), c.full);
  }
  // Without a camera nothing is left out.
  camera->SetEnabled(false);
  EXPECT_EQ(FullFrames(4), 4);
}

TEST_F(AnimationDetailTest, CompletePosePutsWhatASampleLeftOutWhereAFullSampleWould) {
  Place(5, false);
  w.Frames(20);
  arm->SetLocalPosition({-1, 0, 0});
  w.Frames(1);
  EXPECT_EQ(arm->LocalPosition().x, -1);
  anim->CompletePose();
  EXPECT_NEAR(arm->LocalPosition().x, head->LocalPosition().x, 1e-5);
  // Once done it is not done again: a later hand placement stands.
  arm->SetLocalPosition({-1, 0, 0});
  anim->CompletePose();
  EXPECT_EQ(arm->LocalPosition().x, -1);
}

// The view test reads a model's place without working out its world pose where it can: the
// place it reads must be the world position to the bit, whatever the model sits under.
TEST(AnimDetailTest, WhereAModelStandsIsItsWorldPosition) {
  TestWorld w;
  struct Case {
    Vec3 local;       // the model's place under its parent
    Vec3 rootScale;   // the parent's scale
    bool nested;      // the parent has a parent of its own
  };
  const Case cases[] = {
      {{0, 0, 0}, {1, 1, 1}, false},    {{-0.0f, 0, 0}, {2, 0.5f, 3}, false}, {{0, 0.5f, 0}, {1, 1, 1}, false},
      {{0, 0, 0}, {1, 1, 1}, true},     {{0, 0, 0}, {INFINITY, 1, 1}, false}, {{0, 0, 0}, {NAN, 1, 1}, false},
      {{0, 0, 0}, {3e38f, 1, 1}, false},
  };
  for (const Case& c : cases) {
    GameObject& root = CreateObject("Root");
    if (c.nested) {
      root.GetTransform().SetParent(&CreateObject("Top").GetTransform());
      root.GetTransform().Parent()->SetPosition({1, 2, 3});
    }
    root.GetTransform().SetPosition({12.3f, -0.0f, 45.6f});
    root.GetTransform().SetRotation(math::FromEuler({10, 73, -20}));
    root.GetTransform().SetLocalScale(c.rootScale);
    Transform& model = CreateObject("Model").GetTransform();
    model.SetParent(&root.GetTransform(), false);
    model.SetLocalPosition(c.local);
    const Vec3 at = AnimDetail::Where(model), world = model.Position();
    for (int i = 0; i < 3; ++i) {
      if (std::isnan(world[i])) {
        EXPECT_TRUE(std::isnan(at[i]));
      } else {
        EXPECT_EQ(at[i], world[i]) << "local " << c.local.y << " scale " << c.rootScale.x << " nested " << c.nested;
      }
    }
  }
}

// Curves of one clip that move one transform mix as layers do; the rest are posed one by one.
TEST(AnimSamplerTest, CurvesOfOneClipOnOneTransformMix) {
  TestWorld w;
  GameObject& body = CreateObject("Body");
  Transform& arm = CreateObject("Arm").GetTransform();
  arm.SetParent(&body.GetTransform());
  AnimClip clip = Slide("Both", 10, 10, 1);
  AnimCurve second = clip.curves[0];
  for (AnimKey& k : second.keys) k.value = {20, 4, 0};
  clip.curves.push_back(second);
  AnimSampler::Bindings bindings;
  AnimSampler::Apply(body.GetTransform(), {{&clip, 0.5f, WrapMode::Once, 1, 1}}, bindings);
  EXPECT_EQ(arm.LocalPosition(), Vec3(15, 2, 0));
  clip.curves[1].path = "";
  AnimSampler::Bindings apart;
  AnimSampler::Apply(body.GetTransform(), {{&clip, 0.5f, WrapMode::Once, 1, 1}}, apart);
  EXPECT_EQ(arm.LocalPosition(), Vec3(10, 0, 0));
  EXPECT_EQ(body.GetTransform().LocalPosition(), Vec3(20, 4, 0));
}

TEST(AnimSamplerTest, WrapModes) {
  struct Case {
    WrapMode mode;
    float time, want;
  } cases[] = {
      {WrapMode::Loop, 2.5f, 0.5f},     {WrapMode::Loop, -0.5f, 1.5f},  {WrapMode::PingPong, 2.5f, 1.5f},
      {WrapMode::PingPong, 4.5f, 0.5f}, {WrapMode::Once, 3, 2},         {WrapMode::ClampForever, -1, 0},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(AnimSampler::WrapTime(c.time, 2, c.mode), c.want);
  EXPECT_EQ(AnimSampler::WrapTime(1, 0, WrapMode::Loop), 0);
}

TEST(AnimatorTest, IntegerParametersDriveTransitions) {
  TestWorld w;
  w.world.Install<EngineIo>();
  GameObject& go = CreateObject("Hero");
  go.SetActive(false);
  auto& a = go.AddComponent<Animator>();
  a.parameters = {AnimParam{"AnimNum", AnimParamType::Int, 0}};
  a.states = {AnimStateDef{"Idle", "", 1}, AnimStateDef{"Dance", "", 1}};
  a.transitions = {AnimTransition{"Any", "Dance", "AnimNum", AnimCondition::Equals, 2, 0},
                   AnimTransition{"Any", "Idle", "AnimNum", AnimCondition::Equals, 0, 0}};
  go.SetActive(true);
  EXPECT_EQ(a.CurrentState(), "Idle");
  a.SetInteger("AnimNum", 2);
  EXPECT_EQ(a.GetInteger("AnimNum"), 2);
  w.Frames(1);
  EXPECT_EQ(a.CurrentState(), "Dance");
  w.Frames(3);
  EXPECT_EQ(a.CurrentState(), "Dance");  // an any-state transition does not restart its state
  EXPECT_NEAR(a.StateTime(), 4 / 60.0, 1e-4);
  a.SetInteger("AnimNum", 0);
  w.Frames(1);
  EXPECT_EQ(a.CurrentState(), "Idle");
  // A misspelt parameter is a diagnostic and reads as 0.
  a.SetInteger("Animnum", 5);
  EXPECT_EQ(a.GetInteger("Animnum"), 0);
  EXPECT_EQ(w.Diagnostics().size(), 2u);
}

}  // namespace
}  // namespace rw
