/*
 * Static front for game code: calls go to the InputState of the current world, or to a shared idle
 * one when no world has any. Presses, touches and axes read here are those the last Sample
 * applied, while BotInput queues events that show only once a later Sample takes them. Consuming,
 * claiming and the cursor settings act at once.
 */
#include "platform/Input.h"

#include <string>

#include "engine/input/InputState.h"
#include "platform/Ref.h"

namespace rw {

const std::vector<Touch>& Input::Touches() { return InputState::Current().Touches(); }
int Input::TouchCount() { return static_cast<int>(InputState::Current().Touches().size()); }
Touch Input::GetTouch(int index) {
  const auto& t = InputState::Current().Touches();
  // With two touches, 0 and 1 pass while -1 and 2 throw; an empty list refuses every index.
  if (index < 0 || static_cast<std::size_t>(index) >= t.size()) ThrowIndexOutOfRange(index, t.size());
  return t[static_cast<std::size_t>(index)];
}

bool Input::GetKey(std::string_view name) { return InputState::Current().Key(name); }
bool Input::GetKeyDown(std::string_view name) { return InputState::Current().KeyDown(name); }
bool Input::GetKeyUp(std::string_view name) { return InputState::Current().KeyUp(name); }
bool Input::GetButton(std::string_view name) { return InputState::Current().Button(name); }
// False if any source already held the button at the previous sample: pad A pressed while space is
// held gives no second "jump".
bool Input::GetButtonDown(std::string_view name) { return InputState::Current().ButtonDown(name); }
bool Input::GetButtonUp(std::string_view name) { return InputState::Current().ButtonUp(name); }
// A nonzero fed value wins outright. Otherwise keys and pad are summed and clamped, so "d" plus a
// full right stick gives 1, not 2, and mouse motion is added after the clamp.
float Input::GetAxis(std::string_view name) { return InputState::Current().Axis(name); }
void Input::ConsumeKeyDown(std::string_view name) { InputState::Current().ConsumeKeyDown(name); }
// Clears the press on the bound keys and pad buttons themselves, so consuming "zoomin" also takes
// "weapon1", which shares DpadUp.
void Input::ConsumeButtonDown(std::string_view name) { InputState::Current().ConsumeButtonDown(name); }
void Input::SetPadNavigation(bool on) { InputState::Current().padNavigation = on; }
bool Input::PadNavigation() { return InputState::Current().padNavigation; }
Vec2 Input::MousePosition() { return InputState::Current().MousePosition(); }
bool Input::GetMouseButton(int button) { return InputState::Current().MouseButton(button); }
bool Input::GetMouseButtonDown(int button) { return InputState::Current().MouseButtonDown(button); }
bool Input::GetMouseButtonUp(int button) { return InputState::Current().MouseButtonUp(button); }
Vec2 Input::MouseScrollDelta() { return InputState::Current().ScrollDelta(); }
bool Input::AnyKey() { return InputState::Current().AnyHeld(); }
InputDevice Input::LastDevice() { return InputState::Current().LastDevice(); }
const std::vector<Pointer>& Input::Pointers() { return InputState::Current().Pointers(); }
// Null for an unknown id. Sample refills the list, so don't keep the result across frames.
const Pointer* Input::FindPointer(int id) { return InputState::Current().FindPointer(id); }
// Repeating a claim succeeds; a press the UI took goes only to the element hit or one of its
// ancestors.
bool Input::ClaimPointer(int id, const Component& control) { return InputState::Current().Claim(id, control); }
void Input::ReleasePointer(int id, const Component& control) { InputState::Current().Unclaim(id, control); }
const Component* Input::PointerOwner(int id) { return InputState::Current().Owner(id); }
bool Input::IsPointerClaimed(int id) { return InputState::Current().Claimed(id); }
bool Input::IsPointerOverUi(int id) { return InputState::Current().OverUi(id); }

void BotInput::Axis(std::string_view name, float value) { InputState::Current().FeedAxis(name, value); }
void BotInput::Button(std::string_view name, bool down) { InputState::Current().FeedButton(name, down); }
// Queues the release one sample after the press, whereas Button holds until fed false.
void BotInput::PressButton(std::string_view name) { InputState::Current().PressButton(name); }
void BotInput::PressKey(std::string_view name) { InputState::Current().PressKey(name); }
void BotInput::Tap(Vec2 touchPoint) { InputState::Current().Tap(touchPoint); }

int Screen::Width() { return InputState::Current().ScreenWidth(); }
int Screen::Height() { return InputState::Current().ScreenHeight(); }
// Flips y, so at height 600 a y of 100 becomes 500; the flip is its own inverse.
Vec2 Screen::ToGui(Vec2 p) { return {p.x, static_cast<float>(Height()) - p.y}; }
Vec2 Screen::FromGui(Vec2 p) { return {p.x, static_cast<float>(Height()) - p.y}; }

bool Cursor::IsLocked() { return InputState::Current().cursorLocked; }
// Locking during a left press makes the next Sample cancel the mouse's finger.
void Cursor::SetLocked(bool locked) { InputState::Current().cursorLocked = locked; }
bool Cursor::IsVisible() { return InputState::Current().cursorVisible; }
void Cursor::SetVisible(bool visible) { InputState::Current().cursorVisible = visible; }
bool Cursor::IsFingerOnly() { return InputState::Current().mouseFingerOnly; }
void Cursor::SetFingerOnly(bool fingerOnly) { InputState::Current().mouseFingerOnly = fingerOnly; }

bool Device::IsMobile() { return InputState::Current().Mobile(); }

}  // namespace rw
