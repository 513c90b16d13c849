/*
 * Moves a scroll bar from thumbnail to thumbnail and scales the one in the centre. OnStart derives
 * ScrollSteps, the bar distance between neighbours, and Centred uses it to tell which thumbnail a
 * position belongs to. The buttons move the target k and set ButtonClicked, which makes OnFrame
 * pull the bar along; a drag clears the flag, so that the bar stays with the player.
 */
#include "screens/SliderMenu.h"

#include "platform/Input.h"
#include "platform/Math.h"
#include "screens/ClickSound.h"

namespace rw {

namespace {

Vec2 LerpTowards(Vec2 a, Vec2 b, float t) {
  t = math::Clamp01(t);
  return a + (b - a) * t;
}

// Brings a thumbnail in front of its siblings: the last child draws last.
void ToFront(Transform& t) { t.SetAsLastSibling(); }

}  // namespace

void SliderMenu::OnStart() {
  Element_Margin = 36;
  for (auto& thumb : LevelThumbnails) {
    auto* rect = thumb->GetComponent<RectTransform>();
    if (!rect) throw MissingReferenceError("thumbnail " + thumb->Name() + " has no RectTransform");
    rect->SetSize({Element_Width, Element_Height});
  }
  n = static_cast<float>(LevelThumbnails.Count() - 1);
  // One thumbnail makes this infinite; the windows below then never match.
  ScrollSteps = 1.0f / n;
}

bool SliderMenu::Centred(int i, float v) const {
  // Five thumbnails give s = 0.25, so thumbnail 2 owns the positions above 0.375 up to and
  // including 0.625. Leaving out the lower end keeps two neighbours from claiming the same border
  // value.
  const float s = ScrollSteps;
  return v > s * static_cast<float>(i - 1) + s / 2 && v <= math::Clamp01(s * static_cast<float>(i) + s / 2);
}

void SliderMenu::OnFrame() {
  const float s = ScrollSteps;
  const int count = LevelThumbnails.Count();
  Scrollbar& bar = *HorizontalScrollBar;
  bar.Owner().SetActive(Enable_Show_ScrollBar);

  if (!DesktopPlatform && Input::TouchCount() == 0) {
    for (int i = 0; i < count; ++i) {
      float v = bar.Value();
      if (Centred(i, v)) bar.SetValue(v + (s * static_cast<float>(i) - v) * 0.1f);
    }
  }
  for (int i = 0; i < count; ++i)
    if (Centred(i, k)) k = k + (s * static_cast<float>(i) - k) * 0.1f;

  for (int i = 0; i < count; ++i) {
    for (int j = 0; j < count; ++j) {
      if (!Centred(i, bar.Value())) continue;
      Transform& t = LevelThumbnails[j]->GetTransform();
      Vec3 scale = t.LocalScale();
      if (j == i) {
        Vec2 to = LerpTowards({scale.x, scale.y}, {Element_Scale, Element_Scale}, Transition_In);
        t.SetLocalScale({to.x, to.y, 0});
        ToFront(t);
      } else {
        Vec2 to = LerpTowards({scale.x, scale.y}, {1, 1}, Transition_Out);
        t.SetLocalScale({to.x, to.y, 0});
      }
    }
  }

  if (ButtonClicked) {
    float v = bar.Value();
    // Closes a tenth of the gap per frame: from 0 towards 0.5 the bar goes to 0.05, then 0.095.
    bar.SetValue(v + (k - v) * 0.1f);
  }
}

void SliderMenu::NextButton() {
  PlayClick(*this, buttonSound);
  k = math::Clamp01(k + ScrollSteps);
  ButtonClicked = true;
}

void SliderMenu::PreviousButton() {
  PlayClick(*this, buttonSound);
  k = math::Clamp01(k - ScrollSteps);
  ButtonClicked = true;
}

void SliderMenu::ContentDrag() {
  ButtonClicked = false;
  // The next button press then steps from where the drag ended.
  k = math::Clamp01(HorizontalScrollBar->Value());
}

}  // namespace rw
