#pragma once
// A touch zone: a screen rectangle anchored to one of nine places that answers press, release,
// direction and drag questions about the fingers on the screen, and can draw itself with a knob.
// A plain object in its owner's scene data; the owner calls it once a frame.
#include "platform/Asset.h"
#include "platform/Math.h"
#include "platform/Reflect.h"
#include "platform/Render.h"

namespace rw {

enum class TouchPosition { Top = 0, Middle = 1, Bottom = 2, TopLeft = 3, TopRight = 4, MiddleLeft = 5, MiddleRight = 6, BottomLeft = 7, BottomRight = 8 };

class TouchScreenVal1 {
 public:
  TouchScreenVal1();
  TouchScreenVal1(Rect area, TouchPosition position);

  TouchPosition Position = TouchPosition::Middle;
  Rect ButtonArea{};
  Rect AreaTouch{};
  Ref<Texture> ImgBG;
  Ref<Texture> ImgButton;
  bool IsPressed = false;
  // Offset and size are pixels of the 1280 x 720 HUD, scaled as it is (Screen::HudScale), so the
  // zone keeps lying under the on-screen control drawn with the same anchor on any screen.
  bool matchShorterSide = false;

  void Initial();
  void Update();
  bool OnTouchPress();
  bool OnTouchRelease();
  Vec2 OnTouchDirection(bool fixdrag);
  Vec2 OnDragDirection(bool fixdrag);
  void Draw();

 private:
  friend void RegisterTouchScreenVal1(Registry& r);
  bool InZone(Vec2 touch) const;
  // The walk shared by direction and drag: returns the summed (direction) or last (drag) delta.
  Vec2 Walk(bool fixdrag, bool sum);
  Vec2 controllerPositionTemp{0, 0};
  Vec2 controllerPositionNext{0, 0};
  Vec2 buttonPosition{0, 0};
  Vec2 buttonPositionInitial{0, 0};
};

// Described as a record although it has constructors, so scenes can fill it by field name.
template <>
struct Describe<TouchScreenVal1> {
  static const TypeDesc* Make() { return detail::NewDesc(Kind::Record, "record"); }
};

void RegisterTouchScreenVal1(Registry& r);

}  // namespace rw
