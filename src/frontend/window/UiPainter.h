#pragma once
// Draws the retained user interface of the engine's render frame, in its order (the one its
// hit tests use): images with their texture, colour (state tint included), fill (horizontal,
// vertical, radial) and tiling; texts with font, size, style, alignment and line spacing. A
// scroll view clips what lies under its viewport.
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderFrame.h"
#include "platform/UI.h"

namespace rw {

class Batch2D;
class FontLibrary;
class TextureCache;
struct FrameStats;

class UiPainter {
 public:
  UiPainter(Batch2D& batch, FontLibrary& fonts, TextureCache& textures) : batch_(batch), fonts_(fonts), textures_(textures) {}
  // Inside an open batch covering the frame's screen.
  void Draw(const RenderFrame& frame, FrameStats& stats);

 private:
  std::optional<Rect> ClipFor(const Transform& t);
  void DrawImage(const RenderFrame::UiItem& item, const Rect& gui);
  void DrawText(const RenderFrame::UiItem& item, const Rect& gui);
  void DrawRadial(const Rect& gui, float amount, FillMethod method, int origin, bool clockwise, const Color& c, bool textured);
  Rect ToGui(const Rect& touch) const { return {touch.x, height_ - touch.y - touch.height, touch.width, touch.height}; }
  void Prepare();

  Batch2D& batch_;
  FontLibrary& fonts_;
  TextureCache& textures_;
  float height_ = 0;
  std::unordered_map<const RectTransform*, const ScrollView*> viewports_;
  std::unordered_map<const Transform*, std::optional<Rect>> clips_;  // GUI space, for this frame
};

}  // namespace rw
