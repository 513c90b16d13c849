#pragma once
// The front end's own drawing over the game: the frame statistics panel, the debug view's
// legend and the paused notice.
#include <string>
#include <vector>

namespace rw {

class Batch2D;
class FontLibrary;
struct FrameStats;

class OverlayPainter {
 public:
  OverlayPainter(Batch2D& batch, FontLibrary& fonts) : batch_(batch), fonts_(fonts) {}
  // Inside an open batch of the given height.
  void DrawStats(const FrameStats& stats, int width, int height);
  void DrawDebugLegend(int width, int height);
  void DrawPaused(int width, int height);

 private:
  // A dark panel of lines at y, its left edge at x, or its right edge at -x when x < 0.
  void Panel(const std::vector<std::string>& lines, float x, float y, int pixelSize);
  Batch2D& batch_;
  FontLibrary& fonts_;
};

}  // namespace rw
