/*
 * Decides whether graphics and controls are shown, and keeps text style and image fill consistent.
 * One disabled canvas on the object or above it hides the component, even if the component itself
 * is enabled.
 */
#include <cmath>

#include "engine/core/RegisterEngineTypes.h"
#include "platform/UI.h"

namespace rw {

namespace {
// Every canvas above (or on) the object is enabled.
bool CanvasesEnabled(const Component& c) {
  for (const Transform* t = &c.GetTransform(); t; t = t->Parent())
    for (Canvas* canvas : t->Owner().GetComponents<Canvas>())
      if (!canvas->Enabled()) return false;
  return true;
}
}  // namespace

bool Graphic::IsShown() const { return IsActiveAndEnabled() && CanvasesEnabled(*this); }
bool Selectable::IsShown() const { return IsActiveAndEnabled() && CanvasesEnabled(*this); }

void Text::SetBold(bool bold) {
  // Italic is read out first so that only the bold half changes: BoldAndItalic with bold off
  // becomes Italic.
  bool italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic;
  fontStyle = bold ? (italic ? FontStyle::BoldAndItalic : FontStyle::Bold) : (italic ? FontStyle::Italic : FontStyle::Normal);
}

// NaN is tested first because clamp's comparisons are false for it and would let it through.
void Image::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

void Image::OnCreate() { SetFillAmount(fillAmount_); }

void Image::Register(Registry& r) {
  // The registry writes fillAmount_ directly, past the setter, so AfterSet puts the value back
  // into 0 to 1.
  r.Add<Image, Graphic>("Image")
      .Field("sprite", &Image::sprite)
      .Field("type", &Image::type)
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("fillClockwise", &Image::fillClockwise)
      .Field("preserveAspect", &Image::preserveAspect)
      .Field("fillAmount", &Image::fillAmount_)
      .AfterSet([](Image& i) { i.SetFillAmount(i.fillAmount_); });
}

}  // namespace rw
