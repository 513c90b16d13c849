/*
 * Repaints two materials, then moves the selection mark within the row.
 */
#include "scenery/ColorChange_undead.h"

#include "platform/GameObject.h"

namespace rw {

void ColorChange_undead::OnTapRelease() {
  Element1->color = ColorNormal;
  Element2->color = ColorNormal;
  Element3->color = ColorNormal;
  ColorMaterial->mainTexture = ColorTexture;
  ColorMaterial2->mainTexture = ColorTexture;
  // Comes after the resets, since this image may be one of the three and would lose its mark.
  Ref<Image>(GetComponent<Image>())->color = ColorSelect;
}

}  // namespace rw
