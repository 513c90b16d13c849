#include "platform/Gui.h"
#include "platform/Input.h"
#include "platform/Shooting.h"

namespace rw {

void GunHandling::OnGui() {
  if (!drawGui) return;
  float w = static_cast<float>(Screen::Width());
  float h = static_cast<float>(Screen::Height());
  float len = crosshairSize;
  float th = crosshairThickness;
  Color previous = Gui::Tint();
  Gui::SetTint(crosshairColor);
  Ref<Texture> white = AssetLibrary::Find<Texture>("white");
  Gui::DrawTexture({w / 2 - len / 2, h / 2 - th / 2, len, th}, white);
  Gui::DrawTexture({w / 2 - th / 2, h / 2 - len / 2, th, len}, white);
  Gui::SetTint(previous);
}

}  // namespace rw
