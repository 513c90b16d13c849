// The trigger zones, the story hand-over, the environment sky and the dead-body remover.
#include "mission/ChangeEnviroment.h"
#include "mission/DestroyObject.h"
#include "mission/MissionFixture.h"
#include "mission/envstart.h"
#include "mission/failchecker.h"
#include "mission/safezone.h"
#include "mission/storyend.h"
#include "mission/successout.h"
#include "mission/triggerattack.h"
#include "platform/Animation.h"
#include "platform/Physics.h"
#include "platform/Sky.h"
#include "platform/SpaceSky.h"
#include "progress/SettingsStore.h"

namespace rw {
namespace {

// Zones are driven by hand here: the helpers build colliders and call the trigger handlers
// directly, so a test decides the exact number and order of contacts without moving anything
// through physics.
class ZonesTest : public test::MissionTest {
 protected:
  // The scene has to be loaded and run before the last two calls, because both singletons are
  // dereferenced without a null check.
  void SetUp() override {
    Load("Mission.json");
    Frames(1);
    RunFor(0.6);
    GameManager1::instance->StartGame();
    ObjectiveHandler::instance->InitObjeiveMech();
  }
  // The collider is required, since Enter and Exit dereference the result of
  // GetComponent<Collider>() on the other object.
  GameObject& Body(std::string name, std::string tag) {
    GameObject& go = CreateObject(std::move(name));
    go.SetTag(std::move(tag));
    go.AddComponent<BoxCollider>();
    return go;
  }
  template <class Zone>
  Zone& MakeZone(std::string name) {
    GameObject& go = CreateObject(std::move(name));
    go.AddComponent<BoxCollider>().isTrigger = true;
    return go.AddComponent<Zone>();
  }
  // As physics delivers it: guarded, with the other object's collider.
  void Enter(Behaviour& zone, GameObject& other) {
    tw.world.Guard(zone, "OnTriggerEntry", [&] { zone.OnTriggerEntry(*other.GetComponent<Collider>()); });
  }
  void Exit(Behaviour& zone, GameObject& other) {
    tw.world.Guard(zone, "OnTriggerExit", [&] { zone.OnTriggerExit(*other.GetComponent<Collider>()); });
  }
};

// Two player contacts take Enemies from 3 to 1, one per contact even without an exit in between,
// while the untagged walker leaves it at 3. The player is also counted twice per contact (2 x 2 =
// 4) and the walker once.
TEST_F(ZonesTest, EachExitContactIsAKillReport) {
  auto& exit = MakeZone<successout>("Exit");
  GameObject& player = Body("Player", "Player");
  GameObject& zombie = Body("Walker", "Untagged");
  Enter(exit, zombie);
  EXPECT_EQ(ObjectiveHandler::instance->Enemies, 3);
  Enter(exit, player);
  Enter(exit, player);
  EXPECT_EQ(ObjectiveHandler::instance->Enemies, 1);
  EXPECT_EQ(Count("Player"), 4);
  EXPECT_EQ(Count("Walker"), 1);
}

// The crate enters and leaves while the player is still inside, which must not put the fire out.
// Over three rounds the player makes 6 contacts counted twice (12), and the crate 6 contacts
// counted once (6).
TEST_F(ZonesTest, AttackFollowsThePlayerInAndOut) {
  auto& zone = MakeZone<triggerattack>("AttackZone");
  GameObject& fire = CreateObject("Fire");
  fire.SetActive(false);
  zone.fireset = &fire;
  GameObject& player = Body("Player", "Player");
  GameObject& crate = Body("Crate", "Untagged");
  for (int i = 0; i < 3; ++i) {
    Enter(zone, player);
    EXPECT_TRUE(fire.ActiveSelf()) << i;
    Enter(zone, crate);
    Exit(zone, crate);
    EXPECT_TRUE(fire.ActiveSelf()) << i;
    Exit(zone, player);
    EXPECT_FALSE(fire.ActiveSelf()) << i;
  }
  EXPECT_EQ(Count("Player"), 12);
  EXPECT_EQ(Count("Crate"), 6);
}

// No frame runs between the contact and the checks, so the panel and the zero time scale must come
// from the handler itself. The second pit contact is still counted, yet "onfail" stays at 1.
TEST_F(ZonesTest, FailZoneOpensTheFailureAtOnceAndOnlyOnce) {
  auto& checker = MakeZone<failchecker>("Checker");
  GameObject& rock = Body("Rock", "Untagged");
  GameObject& pit = Body("Pit", "fail");
  Enter(checker, rock);
  EXPECT_FALSE(GameDialogs::instance->failedPanel->ActiveSelf());
  Enter(checker, pit);
  EXPECT_TRUE(GameDialogs::instance->failedPanel->ActiveSelf());
  EXPECT_EQ(Time::Scale(), 0);
  Enter(checker, pit);
  EXPECT_EQ(SettingsStore::ReadInt("onfail"), 1);
  EXPECT_EQ(Count("Collision isRock"), 1);
  EXPECT_EQ(Count("Collision isPit"), 2);
}

// The asteroid goes inactive inside the handler, but its removal is checked a frame later, when
// the lookup by name no longer finds it. The ship is counted once and stays.
TEST_F(ZonesTest, SafeZoneRemovesAsteroids) {
  auto& zone = MakeZone<safezone>("Safe");
  GameObject& rock = Body("Rock7", "Asteroid");
  GameObject& ship = Body("Ship", "Player");
  Enter(zone, ship);
  Enter(zone, rock);
  EXPECT_FALSE(rock.ActiveSelf());
  EXPECT_EQ(Count("Rock7"), 3);
  EXPECT_EQ(Count("Ship"), 1);
  Frames(1);
  EXPECT_EQ(FindByName("Rock7"), nullptr);
  EXPECT_NE(FindByName("Ship"), nullptr);
}

// The controls are not assigned to any field of the story; the tag is what links them. The skip
// button is still hidden after 0.9 seconds and visible after 1.1.
TEST_F(ZonesTest, StoryHandsOverOnTheEndMarkerAndAgainOnTheNext) {
  GameObject& controls = CreateObject("Controls");
  controls.SetTag("controls");
  GameObject& player = CreateObject("StoryPlayer");
  player.SetActive(false);
  GameObject& gameplay = CreateObject("Gameplay");
  gameplay.SetActive(false);
  GameObject& fps = CreateObject("FpsChar");
  GameObject& stand = CreateObject("Stand");
  stand.GetTransform().SetPosition({3, 1, 4});
  GameObject& storyObj = CreateObject("Story");
  storyObj.AddComponent<BoxCollider>();
  auto& story = storyObj.AddComponent<storyend>();
  story.story = &storyObj;
  story.player = &player;
  story.gameplay = &gameplay;
  story.fpschar = &fps;
  story.standpos = &stand;
  Frames(1);
  GameDialogs& d = *GameDialogs::instance;
  EXPECT_FALSE(controls.ActiveSelf());
  EXPECT_FALSE(d.RccCanvas->ActiveSelf());
  EXPECT_FALSE(d.PauseBtn->ActiveSelf());
  RunFor(0.9);
  EXPECT_FALSE(d.skipbtn->ActiveSelf());
  RunFor(0.2);
  EXPECT_TRUE(d.skipbtn->ActiveSelf());

  GameObject& marker = Body("Goal", "End");
  Enter(story, marker);
  EXPECT_EQ(Count("Collision isGoal"), 1);
  EXPECT_TRUE(player.ActiveSelf());
  EXPECT_TRUE(gameplay.ActiveSelf());
  EXPECT_TRUE(controls.ActiveSelf());
  EXPECT_FALSE(storyObj.ActiveSelf());
  EXPECT_FALSE(d.skipbtn->ActiveSelf());
  EXPECT_TRUE(d.RccCanvas->ActiveSelf());
  EXPECT_EQ(Count("delay in skip button"), 1);
  // The switches above are read straight after the contact, whereas the new parent and position of
  // the first-person object are checked after a short run.
  RunFor(0.15);
  EXPECT_EQ(fps.GetTransform().Parent(), &player.GetTransform());
  EXPECT_EQ(fps.GetTransform().Position(), Vec3(3, 1, 4));

  // The hidden story no longer hides the HUD; a second "End" contact repeats the hand-over.
  Frames(2);
  EXPECT_TRUE(d.PauseBtn->ActiveSelf());
  // The handler is called directly because the story object is inactive by now. Just gameObject is
  // filled in, which is enough for the tag to be seen.
  Collision hit;
  hit.gameObject = &marker;
  story.OnCollision(hit);
  EXPECT_EQ(Count("delay in skip button"), 2);
}

// Two seconds is well past the point where the skip button shows in the test above, so its absence
// means the start was cut short, and the diagnostics must hold a message.
TEST_F(ZonesTest, StoryWithoutTaggedControlsStopsBeforeTheSkipButton) {
  GameObject& go = CreateObject("Story");
  go.AddComponent<storyend>();
  RunFor(2);
  EXPECT_FALSE(GameDialogs::instance->skipbtn->ActiveSelf());
  EXPECT_FALSE(tw.Diagnostics().empty());
}

// Stored values are pulled into 0 to 3 and written back: 7 becomes 3 and -2 becomes 0. Scene names
// count from one, so index 3 is "SpaceScene4".
TEST_F(ZonesTest, EnvironmentIsClampedAndPicksItsSky) {
  struct Case {
    int stored, kept;
    const char* sky;
  };
  for (const Case& c : {Case{7, 3, "SpaceScene4"}, Case{-2, 0, "SpaceScene1"}, Case{2, 2, "SpaceScene3"}}) {
    SettingsStore::WriteInt("Enviroment", c.stored);
    GameObject& go = CreateObject("Sky");
    auto& switcher = go.AddComponent<SpaceSkySwitcher>();
    go.AddComponent<ChangeEnviroment>();
    Frames(1);
    EXPECT_EQ(SettingsStore::ReadInt("Enviroment"), c.kept) << c.stored;
    EXPECT_EQ(switcher.firstSceneIndex, c.kept);
    EXPECT_EQ(switcher.current, c.sky);
    const SpaceSky& want = switcher.skies[c.kept];
    EXPECT_EQ(RenderSky::Current(), (SkyColors{want.top, want.horizon, want.bottom}));
    // Destroying the switcher must put the default colours back. It also keeps one case's sky from
    // satisfying the checks of the next.
    Destroy(go);
    Frames(1);
    EXPECT_EQ(RenderSky::Current(), SkyColors{});
  }
}

TEST_F(ZonesTest, FourSkiesTellApartAndAnUnknownNameChangesNothing) {
  GameObject& go = CreateObject("Sky");
  auto& switcher = go.AddComponent<SpaceSkySwitcher>();
  Frames(1);
  for (int i = 0; i < 4; ++i)
    for (int j = i + 1; j < 4; ++j) EXPECT_NE(switcher.skies[i].horizon, switcher.skies[j].horizon);
  EXPECT_FALSE(switcher.SwitchTo("SpaceScene9"));
  EXPECT_EQ(switcher.current, "SpaceScene1");
}

// Running time adds up to 3 + 2.9 = 5.9 seconds with the body present, then 6.1 with it gone. The
// 10 seconds at scale 0 must add nothing, or the body would vanish during the pause.
TEST_F(ZonesTest, DeadBodyGoesSixScaledSecondsLaterAndWaitsWhilePaused) {
  GameObject& body = CreateObject("Body");
  auto& anim = body.AddComponent<Animation>();
  anim.clips.push_back(AnimClip{"died", 1, WrapMode::Once, {}});
  body.AddComponent<DestroyObject>();
  Frames(1);
  // A fatal check, because the next line dereferences the state.
  ASSERT_NE(anim.State("died"), nullptr);
  EXPECT_FLOAT_EQ(anim.State("died")->speed, 0.3f);
  RunFor(3);
  Time::SetScale(0);
  RunFor(10);
  EXPECT_NE(FindByName("Body"), nullptr);
  Time::SetScale(1);
  RunFor(2.9);
  EXPECT_NE(FindByName("Body"), nullptr);
  RunFor(0.2);
  EXPECT_EQ(FindByName("Body"), nullptr);
}

// The copy is already there once SetUp has loaded and run the scene, so nothing is created here.
// The angle gets a tolerance because Euler angles are floating-point results.
TEST_F(ZonesTest, EnvStartCopiedItsTemplateInPlace) {
  GameObject& copy = Named("Crate");
  EXPECT_EQ(copy.GetTransform().Position(), Vec3(5, 0, 7));
  EXPECT_NEAR(copy.GetTransform().EulerAngles().y, 90, 1e-3);
}

}  // namespace
}  // namespace rw
