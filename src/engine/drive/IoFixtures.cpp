#include "engine/drive/IoFixtures.h"

#include "platform/Format.h"
#include "platform/Gui.h"
#include "platform/Input.h"
#include "platform/Log.h"

namespace rw {

namespace {

// Draws a label and a button in its GUI pass and logs the keys and buttons it sees (unless
// drawGui is off), logs taps on its object and the calls that UI lists make to it.
class FixtureIoPanel : public Behaviour {
 public:
  bool drawGui = true;
  std::string title = "Paused";
  std::string buttonLabel = "Resume";
  Rect buttonRect{540, 300, 200, 50};

  int clicks = 0;
  int taps = 0;
  int touches = 0;
  float horizontal = 0;
  std::string lastText;

  void OnFrame() override {
    horizontal = Input::GetAxis("Horizontal");
    touches = Input::TouchCount();
    if (!drawGui) return;
    if (Input::GetKeyDown("P")) Log::Write("key P");
    if (Input::GetButtonDown("Jump")) Log::Write("Jump down");
    if (Input::GetButtonUp("Jump")) Log::Write("Jump up");
  }
  void OnGui() override {
    if (!drawGui) return;
    Gui::Label({buttonRect.x, buttonRect.y - 40, buttonRect.width, 30}, title);
    if (Gui::Button(buttonRect, buttonLabel)) {
      ++clicks;
      Log::Write("gui " + buttonLabel);
    }
  }
  void OnTapRelease() override {
    ++taps;
    Log::Write(Owner().Name() + " tapped");
  }
  void Say(std::string text) {
    lastText = text;
    Log::Write(text);
  }
  void SetValue(float v) { Log::Write("value " + Format::Fixed(v, 1)); }
};

}  // namespace

void RegisterIoFixtures(Registry& r) {
  if (r.Find("FixtureIoPanel")) return;
  r.Add<FixtureIoPanel>("FixtureIoPanel")
      .Field("drawGui", &FixtureIoPanel::drawGui)
      .Field("title", &FixtureIoPanel::title)
      .Field("buttonLabel", &FixtureIoPanel::buttonLabel)
      .Field("buttonRect", &FixtureIoPanel::buttonRect)
      .Private("clicks", &FixtureIoPanel::clicks)
      .Private("taps", &FixtureIoPanel::taps)
      .Private("touches", &FixtureIoPanel::touches)
      .Private("horizontal", &FixtureIoPanel::horizontal)
      .Private("lastText", &FixtureIoPanel::lastText)
      .Op("Say", &FixtureIoPanel::Say)
      .Op("SetValue", &FixtureIoPanel::SetValue);
}

}  // namespace rw
