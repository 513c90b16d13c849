#pragma once
// A horizontal thumbnail slider: a scroll bar positions it, it snaps to the nearest thumbnail,
// and the centred thumbnail grows while the others shrink back.
#include <string>

#include "platform/Audio.h"
#include "platform/Behaviour.h"
#include "platform/GameObject.h"
#include "platform/UI.h"

namespace rw {

class Registry;

class SliderMenu : public Behaviour {
 public:
  Ref<Canvas> YourCanvas;
  int SlidesInView = 0;
  Ref<AudioClip> buttonSound;
  bool Enable_Show_ScrollBar = false;
  Ref<Scrollbar> HorizontalScrollBar;
  bool ShowButtons = false;
  Ref<Sprite> ButtonSprite;
  Ref<Sprite> Background;
  Ref<RectTransform> ScrollContent;
  List<Ref<GameObject>> LevelThumbnails;
  std::string SlidesNamePrefix = "Button 0";
  float Element_Width = 0;
  float Element_Height = 0;
  float Element_Margin = 0;
  float Element_Scale = 0;
  float Transition_In = 0;
  float Transition_Out = 0;
  Color PreviousSlideColor{1, 1, 1, 255};
  Color ActiveSlideColor{1, 1, 1, 255};
  Color NextSlideColor{1, 1, 1, 255};
  bool DesktopPlatform = false;

  void OnStart() override;
  void OnFrame() override;

  void NextButton();
  void PreviousButton();
  // The scene calls this while the player drags the thumbnails.
  void ContentDrag();

 private:
  friend void RegisterScreenTypes(Registry& r);
  // Whether bar value v lies in thumbnail i's window.
  bool Centred(int i, float v) const;

  float k = 0;
  bool ButtonClicked = false;
  float n = 0;
  float ScrollSteps = 0;
};

}  // namespace rw
