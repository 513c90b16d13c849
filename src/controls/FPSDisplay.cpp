#include "controls/FPSDisplay.h"

#include "platform/Format.h"
#include "platform/Gui.h"
#include "platform/Input.h"
#include "platform/Time.h"

namespace rw {

// The real frame time: a paused game (time scale 0) still draws frames, and on the scaled step the
// label would climb towards an endless rate.
void FPSDisplay::OnFrame() { deltaTime += (Time::UnscaledDelta() - deltaTime) * 0.1f; }

void FPSDisplay::OnGui() {
  const int w = Screen::Width(), h = Screen::Height();
  const int size = h * 2 / 100;
  GuiStyle style;
  style.alignment = TextAnchor::UpperLeft;
  style.fontSize = size;
  style.normal.textColor = {0, 0, 0.5f, 1};
  const float msec = deltaTime * 1000.0f;
  const float fps = 1.0f / deltaTime;
  Gui::Label({0, 0, static_cast<float>(w), static_cast<float>(size)},
             Format::Compose("{0:0.0} ms ({1:0.} fps)", {msec, fps}), style);
}

}  // namespace rw
