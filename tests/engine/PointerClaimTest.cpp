// Who a press belongs to: the UI, an on-screen control, or the objects behind (taps), and what
// an owned press no longer does (turn the view, hold "Fire1").
#include <gtest/gtest.h>

#include "engine/input/PointerPicker.h"
#include "engine/io/EngineIo.h"
#include "platform/Gui.h"
#include "platform/Input.h"
#include "platform/Objects.h"
#include "platform/UI.h"
#include "support/TestSupport.h"

namespace rw {
namespace {

using test::TestWorld;

class TapTarget : public Behaviour {
 public:
  int taps = 0;
  void OnTapRelease() override { ++taps; }
};

class ClickCounter : public Behaviour {
 public:
  int clicks = 0;
  void Hit() { ++clicks; }
};

// A GUI-pass button at GUI (600, 100) .. (700, 150).
class GuiPanel : public Behaviour {
 public:
  int clicks = 0;
  void OnGui() override {
    if (Gui::Button({600, 100, 100, 50}, "Resume")) ++clicks;
  }
};

// An on-screen control over a screen rectangle: it owns the presses that begin inside it.
class StickProbe : public Behaviour {
 public:
  Rect area{0, 0, 200, 200};
  int owned = -100;
  bool refused = false;
  void OnFrame() override {
    for (const Pointer& p : Input::Pointers()) {
      if (!p.began || !area.Contains(p.position)) continue;
      if (Input::ClaimPointer(p.id, *this))
        owned = p.id;
      else
        refused = true;
    }
  }
};

// Reads what the rest of the game would read, after the control had its turn.
class LookReader : public Behaviour {
 public:
  float lookX = 0;
  bool fire = false;
  void OnLateStep() override {
    lookX += Input::GetAxis("Mouse X");
    fire = fire || Input::GetButton("Fire1");
  }
};

void Register() {
  test::RegisterOnce<TapTarget>("ClaimTapTarget", [](auto&) {});
  test::RegisterOnce<ClickCounter>("ClaimClickCounter", [](auto& t) { t.Op("Hit", &ClickCounter::Hit); });
  test::RegisterOnce<GuiPanel>("ClaimGuiPanel", [](auto&) {});
  test::RegisterOnce<StickProbe>("ClaimStickProbe", [](auto&) {});
  test::RegisterOnce<LookReader>("ClaimLookReader", [](auto&) {});
}

class PointerClaimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Register();
    io.Input().SetScreenSize(800, 600);
    target = &CreateObject("Zombie").AddComponent<TapTarget>();
    // Every point of the screen is over the zombie.
    picker.pick = [this](Vec2) { return &target->Owner(); };
    w.world.Provide<PointerPicker::Service>(&picker);
    canvas = &CreateObject("Canvas");
    // Elements are placed in screen pixels here.
    canvas->AddComponent<Canvas>().uiScaleMode = CanvasScaleMode::ConstantPixelSize;
    counter = &CreateObject("Menu").AddComponent<ClickCounter>();
  }

  // An element at (x, y) .. (x + w, y + h) in touch space under the canvas.
  GameObject& Element(const std::string& name, Rect r, bool button) {
    GameObject& go = CreateObject(name);
    go.GetTransform().SetParent(&canvas->GetTransform());
    auto& rt = go.AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
    rt.anchoredPosition = {r.x, r.y};
    rt.sizeDelta = {r.width, r.height};
    go.AddComponent<Image>();
    if (button) go.AddComponent<Button>().onClick.push_back(UiCall{counter->Owner(), "ClaimClickCounter", "Hit", {}});
    return go;
  }
  void Touch(int id, TouchPhase phase, Vec2 p) { io.Input().FeedTouch(id, phase, p); }

  TestWorld w;
  PointerPicker::Service picker;
  EngineIo& io = w.world.Install<EngineIo>();
  TapTarget* target = nullptr;
  GameObject* canvas = nullptr;
  ClickCounter* counter = nullptr;
};

TEST_F(PointerClaimTest, APressThatBeginsOrEndsOverTheUiIsNoTapOnWhatLiesBehind) {
  Element("Resume", {100, 100, 100, 50}, true);
  Element("Panel", {300, 300, 200, 200}, false);  // a panel: takes the pointer, clicks nothing
  CreateObject("Gui").AddComponent<GuiPanel>();
  w.Frames(1);  // one GUI pass, so its button is known
  struct Case {
    const char* what;
    Vec2 from, to;
    int clicks, taps;
  } cases[] = {
      {"on a button", {150, 120}, {150, 120}, 1, 0},
      {"from a button to the world", {150, 120}, {700, 20}, 0, 0},
      {"from the world onto a button", {700, 20}, {150, 120}, 0, 0},
      {"on a panel", {400, 400}, {400, 400}, 0, 0},
      {"on a GUI-pass button", {650, 475}, {650, 475}, 0, 0},
      {"on the world", {700, 20}, {710, 25}, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    counter->clicks = target->taps = 0;
    Touch(3, TouchPhase::Began, c.from);
    w.Frames(1);
    Touch(3, TouchPhase::Ended, c.to);
    w.Frames(2);
    EXPECT_EQ(counter->clicks, c.clicks);
    EXPECT_EQ(target->taps, c.taps);
  }
  // The mouse alike, with its press and release between two frames.
  target->taps = 0;
  io.Input().FeedMouseMove({150, 120});
  io.Input().FeedMouseButton(0, true);
  io.Input().FeedMouseButton(0, false);
  w.Frames(2);
  EXPECT_EQ(counter->clicks, 1);
  EXPECT_EQ(target->taps, 0);
}

TEST_F(PointerClaimTest, AMouseDragOnAnOnScreenControlDoesNotTurnTheViewNorFire) {
  auto& stick = CreateObject("Stick").AddComponent<StickProbe>();
  auto& reader = CreateObject("Reader").AddComponent<LookReader>();
  io.Input().FeedMouseMove({100, 100});
  w.Frames(1);
  io.Input().FeedMouseButton(0, true);
  w.Frames(1);
  io.Input().FeedMouseMove({160, 100});
  w.Frames(1);
  EXPECT_EQ(stick.owned, Input::kMousePointer);
  EXPECT_EQ(Input::PointerOwner(Input::kMousePointer), &stick);
  EXPECT_FLOAT_EQ(reader.lookX, 0);
  EXPECT_FALSE(reader.fire);
  EXPECT_TRUE(Input::GetMouseButton(0));  // the button itself still reads held
  io.Input().FeedMouseButton(0, false);
  w.Frames(2);
  EXPECT_EQ(Input::PointerOwner(Input::kMousePointer), nullptr);

  // The same drag away from the control is a look, and the left button is "Fire1".
  io.Input().FeedMouseMove({500, 300});
  io.Input().FeedMouseButton(0, true);
  w.Frames(1);
  io.Input().FeedMouseMove({530, 300});
  w.Frames(1);
  EXPECT_FLOAT_EQ(reader.lookX, 3);
  EXPECT_TRUE(reader.fire);
}

TEST_F(PointerClaimTest, AControlTakesOverTheUisPressOnlyOnItsOwnElement) {
  GameObject& stickObject = Element("Joystick", {0, 0, 200, 200}, false);
  GameObject& knob = Element("Knob", {50, 50, 40, 40}, false);
  knob.GetTransform().SetParent(&stickObject.GetTransform());
  auto& stick = stickObject.AddComponent<StickProbe>();
  auto& other = CreateObject("Other").AddComponent<StickProbe>();
  other.area = {0, 0, 800, 600};
  Touch(2, TouchPhase::Began, {70, 70});  // on the knob, a child of the stick
  w.Frames(1);
  EXPECT_EQ(stick.owned, 2);
  EXPECT_TRUE(other.refused);
  // A press on a button stays the UI's.
  Element("Fire", {600, 0, 100, 100}, true);
  other.refused = false;
  Touch(5, TouchPhase::Began, {650, 50});
  w.Frames(1);
  EXPECT_TRUE(other.refused);
  EXPECT_TRUE(Input::IsPointerClaimed(5));
  EXPECT_TRUE(Input::IsPointerOverUi(5));
  EXPECT_EQ(Input::PointerOwner(5), nullptr);
  // Once a press ends its claim goes with it, even when the finger id comes back.
  Touch(2, TouchPhase::Ended, {70, 70});
  w.Frames(1);
  EXPECT_EQ(Input::PointerOwner(2), &stick);  // still listed in the frame it ends
  Touch(2, TouchPhase::Began, {700, 500});
  w.Frames(1);
  EXPECT_EQ(Input::PointerOwner(2), &other);
}

}  // namespace
}  // namespace rw
