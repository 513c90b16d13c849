#pragma once
// Draws the last finished immediate-mode GUI pass in its recorded order: boxes and buttons
// with their state's background and text colour, labels, textures, all under the pass's tint;
// controls drawn while the GUI was disabled are greyed.
#include <vector>

namespace rw {

class Batch2D;
class FontLibrary;
class TextureCache;
struct FrameStats;
struct GuiDraw;

class GuiPainter {
 public:
  GuiPainter(Batch2D& batch, FontLibrary& fonts, TextureCache& textures) : batch_(batch), fonts_(fonts), textures_(textures) {}
  // Inside an open batch covering the screen.
  void Draw(const std::vector<GuiDraw>& pass, FrameStats& stats);

 private:
  void DrawOne(const GuiDraw& d);
  Batch2D& batch_;
  FontLibrary& fonts_;
  TextureCache& textures_;
};

}  // namespace rw
