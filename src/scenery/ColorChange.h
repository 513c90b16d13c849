#pragma once
// A tap gives a character's material a new texture and sets its light: on with the glow
// texture, or (SetLightOn false) off with the unlit one.
#include "platform/Behaviour.h"
#include "platform/Render.h"

namespace rw {

class ColorChange : public Behaviour {
 public:
  Ref<Texture> ColorTexture;
  Ref<Material> ColorMaterial;
  bool SetLightOn = true;
  Ref<Light> CharLight;
  Ref<Texture> TextureIlum;
  Ref<Texture> TextureNoilum;
  Color LightColor{1, 1, 1, 1};
  void OnTapRelease() override;
};

}  // namespace rw
