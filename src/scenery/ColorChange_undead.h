#pragma once
// A colour swatch: a tap puts its texture on the character's two materials and marks this
// swatch as the selected one of three.
#include "platform/Behaviour.h"
#include "platform/Render.h"
#include "platform/UI.h"

namespace rw {

class ColorChange_undead : public Behaviour {
 public:
  Ref<Texture> ColorTexture;
  Ref<Material> ColorMaterial;
  Ref<Material> ColorMaterial2;
  Color ColorNormal{1, 1, 1, 1};
  Color ColorSelect{1, 1, 1, 1};
  Ref<Image> Element1;
  Ref<Image> Element2;
  Ref<Image> Element3;
  void OnTapRelease() override;
};

}  // namespace rw
