#pragma once
// The retained user interface: canvases of rectangles anchored to the screen, holding texts,
// images, buttons, sliders, scroll bars and scroll views. All are components set from scene
// files; an element shows while its object is active and its component enabled. Rectangles are
// in touch space (origin bottom-left, y up), one unit a screen pixel.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Render.h"
#include "platform/Value.h"

namespace rw {

class Registry;

// The optional argument of a UI call: absent, a bool, an int, a float or a text. A text is
// converted to the operation's parameter type when the call is made ("3" calls an int
// operation with 3).
class UiArg {
 public:
  UiArg() = default;
  UiArg(Value v) : value(std::move(v)) {}
  bool Present() const { return !std::holds_alternative<Absent>(value); }
  Value value;
};

// One entry of a button's on-click list (and of the other UI lists): an operation by name on a
// behaviour of the target object. In scene files:
//   { "target": "#menu", "type": "MainMenu", "op": "Play" }, { ..., "op": "Level", "arg": 3 }
// The argument is a number, true, false or a text; a text is converted to the operation's
// parameter type ("3" works for an int operation too). Without "type" the first component of the target that has the operation is
// called.
struct UiCall {
  Ref<GameObject> target;
  std::string type;
  std::string op;
  UiArg arg;
};

// Calls each entry in order, guarded: a missing target or operation is a diagnostic naming
// the source and the entry, and the rest still run. An entry without an argument calls an
// operation of no parameters, or failing that one of one parameter with `value` (a slider's
// new value) when value is present.
void InvokeUiCalls(const List<UiCall>& calls, const Component& source, std::string_view listName,
                   const Value& value = Absent{});
// Diagnostics for entries that can never work (an unknown type, an operation the type lacks),
// written when the element is created rather than when it is first used.
void CheckUiCalls(const List<UiCall>& calls, const Component& source, std::string_view listName);

// How a root canvas maps its layout units to screen pixels.
enum class CanvasScaleMode {
  ConstantPixelSize,    // one unit a pixel whatever the screen
  ScaleWithScreenSize,  // laid out for referenceResolution, scaled to fit the screen
  // Scaled by the screen's shorter side against the reference's, so text keeps its size in
  // portrait and on 4:3; the layout must then fit a square of the reference's shorter side.
  MatchShorterSide,
};

// The root of a user interface: its rectangle is the screen. Canvases draw in sorting order,
// then in creation order; within a canvas, children draw after (over) their parents and
// later siblings over earlier ones. By default a canvas is laid out for 1280 x 720 and scaled
// so that this reference fits the screen whole: the shorter side sets the scale on screens as
// wide as 16:9 or wider, the width on narrower and portrait ones, so nothing laid out for the
// reference is ever cut off. The canvas's own rectangle stays the whole screen (in units, the
// screen divided by the scale), so stretched and edge-anchored children keep their anchors.
class Canvas : public Behaviour {
 public:
  int sortingOrder = 0;
  CanvasScaleMode uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution{1280, 720};
  // When set (both sides above 0), a screen taller than wide is fitted to this instead, so a
  // screen can lay itself out afresh for portrait (see PortraitRect) rather than shrink.
  Vec2 portraitReferenceResolution{0, 0};
  // Likewise for a screen nearer 4:3 than 16:9 (see NarrowRect), whose width would otherwise
  // shrink everything laid out for the reference.
  Vec2 narrowReferenceResolution{0, 0};

  // Screen pixels per layout unit for the current screen (a nested canvas takes its root's).
  float ScaleFactor() const;
  // The rule above for any screen and reference; 1 for an empty or degenerate size.
  static float FitScale(Vec2 screen, Vec2 reference);
  // MatchShorterSide's rule; 1 for an empty or degenerate size.
  static float ShorterSideScale(Vec2 screen, Vec2 reference);
};

// A layout rectangle relative to its parent's rectangle (the screen for a canvas's children):
// anchors as fractions of the parent, the pivot as a fraction of itself, the pivot's offset from
// the anchors and the size beyond the anchors' span.
struct RectLayout {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};
  Vec2 pivot{0.5f, 0.5f};
};

// The layout rectangle of a UI element. The object's transform scale (x, y) scales the rectangle
// about its pivot, children included.
class RectTransform : public Component, public RectLayout {
 public:
  // The rectangle on the screen, with every scale above it applied.
  Rect ScreenRect() const;
  // The rectangle's own size before scaling.
  Vec2 Size() const;
  // Keeps the anchors and changes sizeDelta so that the size becomes this.
  void SetSize(Vec2 size);
  // The nearest RectTransform above this one (a canvas's stands for the screen), or nullptr.
  RectTransform* ParentRect() const;
  // Screen pixels per unit of anchoredPosition: the scales of the parents multiplied.
  Vec2 ParentScreenScale() const;
};

// A rectangle an object's RectTransform takes on one shape of screen, in place of its own; the
// RectTransform's values stay as they are for the other screens.
class ShapeRect : public Component, public RectLayout {
 public:
  // In place of the transform's scale (x, y), so a panel can grow where the shape leaves room.
  Vec2 scale{1, 1};
};

// Taken while the screen is taller than wide.
class PortraitRect : public ShapeRect {
 public:
  static bool ScreenIsPortrait();
};

// Taken while the screen is at least as wide as tall but nearer 4:3 than 16:9 in shape.
class NarrowRect : public ShapeRect {
 public:
  static bool ScreenIsNarrow();
};

// What texts and images share: a colour and whether the pointer can hit them.
class Graphic : public Behaviour {
 public:
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;
  // Shown: active and enabled, and every canvas above it enabled.
  bool IsShown() const;
};

class Text : public Graphic {
 public:
  Text() { color = {0.196f, 0.196f, 0.196f, 1}; }
  std::string text;
  Ref<Font> font;
  int fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1;
  // A copy drawn beneath, offset in layout units (x right, y up), so the text reads on any
  // background; none while its alpha is 0.
  Color shadowColor{0, 0, 0, 0};
  Vec2 shadowOffset{2, -2};
  // A rim of this colour all round the letters, width in layout units, so a light text stays
  // readable on a light background (snow, a pale sky); none while its alpha is 0.
  Color outlineColor{0, 0, 0, 0};
  float outlineWidth = 1.5f;
  bool Bold() const { return fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic; }
  void SetBold(bool bold);
};

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic {
 public:
  Ref<Sprite> sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;  // horizontal: 0 left, 1 right; radial 360: 0 bottom, 1 right, 2 top, 3 left
  bool fillClockwise = true;
  bool preserveAspect = false;

  // Held within 0 .. 1; NaN reads as 0.
  float FillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);
  float Alpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }

  void OnCreate() override;
  static void Register(Registry& r);

 private:
  float fillAmount_ = 1;
};

// A UI element that can be used: it answers only while interactable and shown. Its target
// graphic (the image on its own object unless set) is tinted by its state for drawing.
class Selectable : public Behaviour {
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  // Active, enabled, and every canvas above it enabled.
  bool IsShown() const;
  bool IsUsable() const { return interactable && IsShown(); }
  // The tint for drawing in the current state.
  Color StateColor() const;
  bool IsPressed() const { return pressed_; }
  bool IsHovered() const { return hovered_; }

  void OnDisable() override;

 private:
  friend class UiPointer;
  bool pressed_ = false;
  bool hovered_ = false;
};

class Button : public Selectable {
 public:
  List<UiCall> onClick;
  // The screen's way back: the back key (Escape on the desktop, a phone's back button) clicks
  // the topmost such button that is shown, usable and not covered where a finger would press.
  bool back = false;

  // Runs the on-click list and the listeners; false (and nothing runs) unless usable.
  bool Click();
  // A listener in code, run after the scene's list. Returns an id for RemoveListener.
  int AddListener(std::function<void()> fn);
  void RemoveListener(int id);

  void OnCreate() override;

 private:
  std::vector<std::pair<int, std::function<void()>>> listeners_;
  int nextListener_ = 1;
};

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  SliderDirection direction = SliderDirection::LeftToRight;
  Ref<RectTransform> fillRect;    // stretched from the start to the value
  Ref<RectTransform> handleRect;  // placed at the value
  List<UiCall> onValueChanged;    // with the new value when an entry takes one argument

  float Value() const { return value_; }
  // Held within the range, rounded to whole numbers when asked (halves to even); runs
  // onValueChanged when the value changes.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float NormalizedValue() const;
  void SetNormalizedValue(float t);

  void OnCreate() override;
  static void Register(Registry& r);

 private:
  float Held(float v) const;
  float value_ = 0;
  float notified_ = 0;  // the value the listeners last heard of
};

enum class ScrollbarDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Scrollbar : public Selectable {
 public:
  float size = 0.2f;      // the handle's share of the bar, 0 .. 1
  int numberOfSteps = 0;  // 0 or 1: continuous
  ScrollbarDirection direction = ScrollbarDirection::LeftToRight;
  Ref<RectTransform> handleRect;
  List<UiCall> onValueChanged;

  // Held within 0 .. 1 (snapped to the steps when there are two or more); NaN reads as 0.
  float Value() const { return value_; }
  void SetValue(float v);
  void SetValueWithoutNotify(float v);

  void OnCreate() override;
  static void Register(Registry& r);

 private:
  float Held(float v) const;
  float value_ = 0;
  float notified_ = 0;  // the value the listeners last heard of
};

enum class MovementType { Unrestricted, Elastic, Clamped };

// A view onto a larger content rectangle that the pointer drags, with its scroll bars kept in
// step both ways.
class ScrollView : public Behaviour {
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // its own rectangle when unset
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;  // seconds to spring back inside
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity kept after one second
  float scrollSensitivity = 1;      // content pixels per wheel step
  Ref<Scrollbar> horizontalScrollbar;
  Ref<Scrollbar> verticalScrollbar;
  List<UiCall> onValueChanged;  // the position changed
  List<UiCall> onContentDrag;   // each frame the pointer drags the content

  // 0 .. 1 across the scrollable span (0 left / bottom); 0 when the content fits.
  Vec2 NormalizedPosition() const;
  void SetNormalizedPosition(Vec2 p);
  Vec2 Velocity() const { return velocity_; }
  bool IsDragging() const { return dragging_; }

  void OnCreate() override;

  // The frame's movement: inertia, springing back, the scroll bars. Called by the engine.
  void Step(float unscaledDelta);
  // The pointer moved the content by delta screen pixels (called by the engine).
  void Drag(Vec2 delta);
  void EndDrag();
  // Wheel steps; positive y scrolls towards the top of the content.
  void Scroll(Vec2 wheel);

 private:
  friend class UiPointer;
  Rect ViewRect() const;
  Vec2 Overflow(Vec2 offset) const;  // how far the content is outside the view
  void MoveContent(Vec2 delta);
  void PushToBars();
  Vec2 velocity_{0, 0};
  Vec2 dragDelta_{0, 0};
  Vec2 lastBars_{-1, -1};
  Vec2 lastPosition_{0, 0};
  bool dragging_ = false;
  bool draggedThisFrame_ = false;
};

}  // namespace rw
