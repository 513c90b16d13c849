#include "platform/Input.h"
#include "platform/Objects.h"
#include "platform/Player.h"

namespace rw {

void ControlsHint::OnStart() {
  if (!hint) hint = Owner().GetComponentInChildren<Text>();
  // The scene's own text stands for the keyboard when none is given.
  if (keyboardText.empty() && hint) keyboardText = hint->text;
  player_ = FindObjectOfType<PlayerCharacter>();
  OnFrame();
}

void ControlsHint::OnFrame() {
  Text* t = hint.Get();
  if (!t) return;
  const std::string* wanted = &keyboardText;
  switch (Input::LastDevice()) {
    case InputDevice::Pad: wanted = &padText; break;
    case InputDevice::Touch: wanted = &touchText; break;
    case InputDevice::KeyboardMouse: break;
  }
  // The options menu covers play and puts its row of settings where the hint stands.
  static const std::string kNone;
  if (const PlayerCharacter* p = player_.Get(); p && p->menuShown) wanted = &kNone;
  if (t->text != *wanted) t->text = *wanted;
  // No words, no backing panel either.
  if (Image* panel = GetComponent<Image>(); panel && panel->Enabled() == wanted->empty()) panel->SetEnabled(!wanted->empty());
}

}  // namespace rw
