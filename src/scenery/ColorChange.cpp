/*
 * Applies the lit look first, then takes it back when SetLightOn is false.
 */
#include "scenery/ColorChange.h"

#include "platform/GameObject.h"

namespace rw {

void ColorChange::OnTapRelease() {
  ColorMaterial->mainTexture = ColorTexture;
  Ref<Light> light = CharLight->Owner().GetComponent<Light>();
  light->SetEnabled(true);
  ColorMaterial->SetTexture("_Illum", TextureIlum);
  light->color = LightColor;
  // The lines above have already lit the light and set the glow texture, so this branch must undo
  // both.
  if (!SetLightOn) {
    light->SetEnabled(false);
    ColorMaterial->SetTexture("_Illum", TextureNoilum);
  }
}

}  // namespace rw
