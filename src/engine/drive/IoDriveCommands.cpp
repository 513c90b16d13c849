/*
 * Turns the lines of a drive script into input for the running application. A handler checks the
 * tokens of its line, then feeds the current EngineIo's input or GUI, or acts directly on a scene
 * object. A malformed line throws DriveBadLine, while a well-formed one that the scene cannot
 * satisfy leaves its reason in ctx.failure. Only "gui" and "pad press" call RunFrames themselves;
 * the other commands change state and return. Pad commands go through one replaceable DrivePad
 * that outlives the single command.
 */
#include "engine/drive/IoDriveCommands.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/drive/DriveCommands.h"
#include "engine/drive/DriveErrors.h"
#include "engine/drive/DriveInputNames.h"
#include "engine/input/TapRouter.h"
#include "engine/io/EngineIo.h"
#include "platform/Animation.h"
#include "platform/Audio.h"
#include "platform/Scenes.h"
#include "platform/UI.h"

namespace rw {

namespace {

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

// Looked up for each command instead of being kept, so a handler works with whichever EngineIo is
// current when its line runs.
EngineIo& Io() {
  EngineIo* io = EngineIo::Current();
  if (!io) throw DriveBadLine("this run has no engine input (no EngineIo was created for the world)");
  return *io;
}

// The count includes the command word, so "tap X Y" needs 3. Handlers check it before they read
// tokens by index.
void Arity(const DriveContext& ctx, std::size_t n, const char* usage) {
  if (ctx.Count() != n) throw DriveBadLine(std::string("usage: ") + usage);
}

// Moves pos past the operand, so two calls with the same pos read X and then Y. The start index is
// saved because Eval may have moved pos by the time it throws, and the message must quote the
// token where the operand began.
double Number(const DriveContext& ctx, std::size_t& pos, const char* what) {
  const std::size_t at = pos;
  Value v;
  try {
    v = ctx.Eval(pos);
  } catch (const DriveBadLine& e) {
    // A word that is no number is read as a path; say what was wanted first.
    throw DriveBadLine(std::string(what) + " must be a number, not " + Quote(ctx.tokens[at].text) + " (" + e.what() +
                       ")");
  }
  double d = 0;
  // NaN has to be stopped here: it compares false with everything, so it would slip through range
  // tests such as the one in PadCmd.
  if (!AsNumber(v, d) || !std::isfinite(d)) throw DriveBadLine(std::string(what) + " must be a number, not " + ToText(v));
  return d;
}

int Whole(const DriveContext& ctx, std::size_t& pos, const char* what) {
  double d = Number(ctx, pos, what);
  // The 1e9 limit keeps the cast within a 32-bit int, which ends at 2147483647. 3.0 passes as 3,
  // while 2.5 fails because its floor is 2.
  if (d != std::floor(d) || std::abs(d) > 1e9) throw DriveBadLine(std::string(what) + " must be a whole number");
  return static_cast<int>(d);
}

// Calls Click directly, without a pointer position or a frame, so the handler itself must test
// that the button is shown and interactable. The first test that fails supplies the message.
std::string PressCmd(DriveContext& ctx) {
  Arity(ctx, 2, "press NAME");
  const std::string name = ctx.Text(1);
  GameObject* go = ctx.ActiveObject(name);
  if (!go) return "";
  Button* b = go->GetComponent<Button>();
  if (!b)
    ctx.failure = "the object " + Quote(name) + " has no Button";
  else if (!b->IsShown())
    ctx.failure = "the button " + Quote(name) + " is not shown";
  else if (!b->interactable)
    ctx.failure = "the button " + Quote(name) + " is not interactable";
  else
    b->Click();
  return "";
}

// Spans two GUI passes: the label is looked up in what the last pass drew, a click is queued on
// it, and after one frame the new pass must report that button as clicked.
std::string GuiClick(DriveContext& ctx) {
  Arity(ctx, 2, "gui \"Label\"");
  const std::string label = ctx.Text(1);
  GuiSystem& gui = Io().Gui();
  const GuiDraw* d = gui.FindButton(label);
  if (!d) {
    std::string drawn;
    for (const GuiDraw& x : gui.LastPass())
      if (x.kind == GuiDrawKind::Button) drawn += (drawn.empty() ? "" : ", ") + Quote(x.text);
    ctx.failure = "no GUI button " + Quote(label) + " in the last pass" +
                  (drawn.empty() ? " (it drew no buttons)" : " (buttons: " + drawn + ")");
    return "";
  }
  if (!d->enabled) {
    ctx.failure = "the GUI button " + Quote(label) + " is disabled";
    return "";
  }
  // A button at {540, 300, 200, 50} is clicked at (640, 325). d describes the pass before the
  // frame, so the check afterwards searches LastPass again by label.
  gui.QueueClick({d->rect.x + d->rect.width / 2, d->rect.y + d->rect.height / 2});
  // The click completes in the next pass, so run the frame that holds it.
  ctx.RunFrames(1);
  for (const GuiDraw& x : gui.LastPass())
    if (x.kind == GuiDrawKind::Button && x.text == label && x.clicked) return "";
  ctx.failure = "the GUI button " + Quote(label) + " was not under the click in the next pass";
  return "";
}

std::string TapCmd(DriveContext& ctx) {
  Arity(ctx, 3, "tap X Y");
  std::size_t pos = 1;
  double x = Number(ctx, pos, "X");
  double y = Number(ctx, pos, "Y");
  Io().Input().Tap({static_cast<float>(x), static_cast<float>(y)});
  return "";
}

std::string TouchCmd(DriveContext& ctx) {
  Arity(ctx, 5, "touch ID began|moved|stationary|ended|canceled X Y");
  std::size_t pos = 1;
  int id = Whole(ctx, pos, "ID");
  const std::string phase = ctx.Text(2);
  TouchPhase p;
  if (phase == "began") p = TouchPhase::Began;
  else if (phase == "moved") p = TouchPhase::Moved;
  else if (phase == "stationary") p = TouchPhase::Stationary;
  else if (phase == "ended") p = TouchPhase::Ended;
  else if (phase == "canceled") p = TouchPhase::Canceled;
  else throw DriveBadLine("unknown touch phase " + Quote(phase) + " (began, moved, stationary, ended, canceled)");
  // The phase at index 2 is a plain word and not an operand, so pos jumps over it to X at index 3.
  pos = 3;
  double x = Number(ctx, pos, "X");
  double y = Number(ctx, pos, "Y");
  Io().Input().FeedTouch(id, p, {static_cast<float>(x), static_cast<float>(y)});
  return "";
}

// Verb and name are both checked before any input is fed, so a bad line changes nothing. Unlike
// "pad press", "key press" leaves the whole press to the input state and runs no frame here.
std::string KeyCmd(DriveContext& ctx) {
  Arity(ctx, 3, "key down|up|press NAME");
  const std::string how = ctx.Text(1), name = ctx.Text(2);
  if (how != "down" && how != "up" && how != "press") throw DriveBadLine("key takes down, up or press, not " + Quote(how));
  RequireKeyName(name);
  InputState& in = Io().Input();
  if (how == "down") in.FeedKey(name, true);
  else if (how == "up") in.FeedKey(name, false);
  else in.PressKey(name);
  return "";
}

std::string ButtonCmd(DriveContext& ctx) {
  Arity(ctx, 3, "button down|up|press NAME");
  const std::string how = ctx.Text(1), name = ctx.Text(2);
  if (how != "down" && how != "up" && how != "press") throw DriveBadLine("button takes down, up or press, not " + Quote(how));
  RequireButtonName(name);
  InputState& in = Io().Input();
  if (how == "down") in.FeedButton(name, true);
  else if (how == "up") in.FeedButton(name, false);
  else in.PressButton(name);
  return "";
}

// The bot plays through the same input the lines above feed.
std::string AutoplayCmd(DriveContext& ctx) {
  Arity(ctx, 2, "autoplay on|off");
  const std::string how = ctx.Text(1);
  if (how != "on" && how != "off") throw DriveBadLine("autoplay takes on or off, not " + Quote(how));
  // With nothing in onSwitch, "off" is refused as well as "on", so a script cannot appear to have
  // switched a bot that is not there.
  if (!Autoplay::onSwitch) throw DriveBadLine("this run has no player bot to hand the controls to");
  Autoplay::Set(how == "on");
  return "";
}

std::string AxisCmd(DriveContext& ctx) {
  Arity(ctx, 3, "axis NAME VALUE");
  const std::string name = ctx.Text(1);
  RequireAxisName(name);
  std::size_t pos = 2;
  double v = Number(ctx, pos, "VALUE");
  Io().Input().FeedAxis(name, static_cast<float>(v));
  return "";
}

std::string MouseCmd(DriveContext& ctx) {
  // The line's length depends on the verb, so a bare "mouse" must not read token 1. It leaves how
  // empty and ends at the usage message below.
  const std::string how = ctx.Count() > 1 ? ctx.Text(1) : std::string();
  InputState& in = Io().Input();
  std::size_t pos = 2;
  if (how == "move") {
    Arity(ctx, 4, "mouse move X Y");
    double x = Number(ctx, pos, "X");
    double y = Number(ctx, pos, "Y");
    in.FeedMouseMove({static_cast<float>(x), static_cast<float>(y)});
    return "";
  }
  if (how != "down" && how != "up") throw DriveBadLine("usage: mouse move X Y, or mouse down|up BUTTON (0 left, 1 right, 2 middle)");
  Arity(ctx, 3, "mouse down|up BUTTON");
  int b = Whole(ctx, pos, "BUTTON");
  if (b < 0 || b > 2) throw DriveBadLine("the mouse buttons are 0 (left), 1 (right) and 2 (middle), not " + std::to_string(b));
  in.FeedMouseButton(b, how == "down");
  return "";
}

std::string ScrollCmd(DriveContext& ctx) {
  Arity(ctx, 3, "scroll DX DY");
  std::size_t pos = 1;
  double x = Number(ctx, pos, "DX");
  double y = Number(ctx, pos, "DY");
  Io().Input().FeedScroll({static_cast<float>(x), static_cast<float>(y)});
  return "";
}

// Without a device: the pad's state goes straight into the engine's input.
class EnginePad final : public DrivePad {
 public:
  std::string Attach() override { return ""; }
  std::string Detach() override {
    Io().Input().ReleasePad();
    return "";
  }
  void SetButton(PadButton b, bool down) override { Io().Input().FeedPadButton(b, down); }
  void SetAxis(PadAxis a, float v) override { Io().Input().FeedPadAxis(a, v); }
};

// Returns the owning pointer itself so that SetDrivePad can replace it. A null pointer is refilled
// with an EnginePad on the next call, which lets PadCmd dereference the result unchecked.
std::unique_ptr<DrivePad>& Pad() {
  static std::unique_ptr<DrivePad> pad;
  if (!pad) pad = std::make_unique<EnginePad>();
  return pad;
}

std::string PadCmd(DriveContext& ctx) {
  const char* usage = "usage: pad attach | pad detach | pad down|up|press BUTTON | pad axis AXIS VALUE";
  if (ctx.Count() < 2) throw DriveBadLine(usage);
  const std::string how = ctx.Text(1);
  DrivePad& pad = *Pad();
  if (how == "attach" || how == "detach") {
    if (ctx.Count() != 2) throw DriveBadLine(usage);
    std::string err = how == "attach" ? pad.Attach() : pad.Detach();
    if (!err.empty()) ctx.failure = err;
    return "";
  }
  if (ctx.Count() != (how == "axis" ? 4u : 3u)) throw DriveBadLine(usage);
  const std::string name = ctx.Text(2);
  if (how == "axis") {
    PadAxis a;
    if (!PadAxisByName(name, a))
      throw DriveBadLine("unknown pad axis " + Quote(name) + " (LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger)");
    std::size_t pos = 3;
    double v = Number(ctx, pos, "VALUE");
    const bool trigger = a == PadAxis::LeftTrigger || a == PadAxis::RightTrigger;
    // Values out of range are refused, not clamped: -0.5 is fine for LeftX but makes a bad line
    // for LeftTrigger.
    if (v < (trigger ? 0 : -1) || v > 1)
      throw DriveBadLine(std::string("a pad ") + (trigger ? "trigger takes 0 .. 1" : "stick takes -1 .. 1"));
    pad.SetAxis(a, static_cast<float>(v));
    return "";
  }
  PadButton b;
  if (!PadButtonByName(name, b)) {
    std::string names;
    // Relies on the enumerators running without gaps from 0 up to Count, which is an end marker
    // and not a button.
    for (int i = 0; i < static_cast<int>(PadButton::Count); ++i)
      names += (i ? ", " : "") + std::string(PadButtonName(static_cast<PadButton>(i)));
    throw DriveBadLine("unknown pad button " + Quote(name) + " (" + names + ")");
  }
  if (how == "down" || how == "up") {
    pad.SetButton(b, how == "down");
  } else if (how == "press") {
    // Held for one frame, as a thumb's quick press.
    pad.SetButton(b, true);
    // The release has to come after this frame; sent earlier, it would undo the press before the
    // frame could see the button held.
    ctx.RunFrames(1);
    pad.SetButton(b, false);
  } else {
    throw DriveBadLine(usage);
  }
  return "";
}

std::string ScreenCmd(DriveContext& ctx) {
  Arity(ctx, 3, "screen W H");
  std::size_t pos = 1;
  int w = Whole(ctx, pos, "W");
  int h = Whole(ctx, pos, "H");
  if (w < 1 || h < 1) throw DriveBadLine("the screen must be at least 1 x 1 pixels");
  Io().Input().SetScreenSize(w, h);
  return "";
}

std::string TapObject(DriveContext& ctx) {
  Arity(ctx, 2, "tapobject NAME");
  const std::string name = ctx.Text(1);
  // The object is named directly, so unlike "tap" no screen position is involved.
  if (GameObject* go = ctx.ActiveObject(name)) TapRouter::Release(*go);
  return "";
}

}  // namespace

// Takes ownership and destroys the previous pad. PadCmd holds a reference to the pad across the
// frame of "pad press", so swap pads between commands and not from inside a frame.
void SetDrivePad(std::unique_ptr<DrivePad> pad) { Pad() = std::move(pad); }

// Driver checks the command of each line before the first one runs, so these words must be
// registered before the script starts.
void RegisterIoDriveCommands() {
  DriveCommands::Register("press", PressCmd);
  DriveCommands::Register("gui", GuiClick);
  DriveCommands::Register("tap", TapCmd);
  DriveCommands::Register("touch", TouchCmd);
  DriveCommands::Register("key", KeyCmd);
  DriveCommands::Register("button", ButtonCmd);
  DriveCommands::Register("axis", AxisCmd);
  DriveCommands::Register("autoplay", AutoplayCmd);
  DriveCommands::Register("pad", PadCmd);
  DriveCommands::Register("screen", ScreenCmd);
  DriveCommands::Register("mouse", MouseCmd);
  DriveCommands::Register("scroll", ScrollCmd);
  DriveCommands::Register("tapobject", TapObject);
}

}  // namespace rw
