#pragma once
// Draws the retained user interface: root canvases in sorting order, then creation order;
// inside each, depth first, parents under children. Images with their sprite, colour, fill
// (horizontal, vertical, radial) and tiling; texts with font, size, style, alignment and line
// spacing; selectables tint their target graphic by state; a scroll view clips its content
// to its viewport. The order is the engine's (UiTree), the one its hit tests use.
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/UI.h"

namespace rw {

class Batch2D;
class FontLibrary;
class TextureCache;
struct FrameStats;

class UiPainter {
 public:
  UiPainter(Batch2D& batch, FontLibrary& fonts, TextureCache& textures) : batch_(batch), fonts_(fonts), textures_(textures) {}
  // Inside an open batch covering the screen (height pixels high).
  void Draw(int width, int height, FrameStats& stats);

 private:
  std::optional<Rect> ClipFor(const Transform& t);
  void DrawImage(const Image& image, const Rect& gui, const Color& tint);
  void DrawText(const Text& text, const Rect& gui, const Rect& touch, const RectTransform* rt, const Color& tint);
  void DrawRadial(const Rect& gui, float amount, FillMethod method, int origin, bool clockwise, const Color& c);
  Rect ToGui(const Rect& touch) const { return {touch.x, height_ - touch.y - touch.height, touch.width, touch.height}; }
  void Prepare();

  Batch2D& batch_;
  FontLibrary& fonts_;
  TextureCache& textures_;
  float width_ = 0, height_ = 0;
  std::unordered_map<const Graphic*, const Selectable*> tints_;
  std::unordered_map<const RectTransform*, const ScrollView*> viewports_;
  std::unordered_map<const Transform*, std::optional<Rect>> clips_;  // GUI space, for this frame
};

}  // namespace rw
