/*
 * Lays out text panels in window pixels and queues them into the shared 2D batch, backing first
 * and text after. Font sizes and margins come from the window height, so each call works out its
 * layout afresh and keeps nothing between frames. Statistics go through Panel, while the legend
 * and the paused notice place their own text.
 */
#include "frontend/window/OverlayPainter.h"

#include <algorithm>
#include <cstdio>

#include "engine/physics/DebugColors.h"
#include "frontend/window/Batch2D.h"
#include "frontend/window/FontAtlas.h"
#include "frontend/window/FontLibrary.h"
#include "frontend/window/FrameStats.h"
#include "frontend/window/TextLayout.h"

namespace rw {
namespace {

// The arguments arrive as doubles, so fmt may use only floating-point conversions, even for counts
// (%5.0f). Results beyond 127 characters are cut off.
std::string Format(const char* fmt, double a, double b = 0) {
  char buf[128];
  std::snprintf(buf, sizeof buf, fmt, a, b);
  return buf;
}

// Overlay text follows the window's size so that it stays legible on large screens.
int OverlayFontSize(int height) { return std::clamp(height / 45, 12, 28); }

}  // namespace

void OverlayPainter::Panel(const std::vector<std::string>& lines, float x, float y, int pixelSize) {
  const FontAtlas& atlas = fonts_.Atlas("DejaVu Sans Mono", false, pixelSize);
  TextLayout::Options o;
  o.wrap = false;
  float w = 0;
  for (const std::string& l : lines) w = std::max(w, TextLayout::Measure(atlas, l, 0, o).x);
  float pad = pixelSize * 0.5f, lineH = atlas.LineHeight();
  // The panel's width is known only once its lines are measured, so a right-aligned caller passes
  // the edge negated. With x = -1272, w = 300 and pad = 8, the left edge becomes 1272 - 316 = 956.
  if (x < 0) x = -x - (w + 2 * pad);
  batch_.Solid({x, y, w + 2 * pad, lineH * lines.size() + 2 * pad}, {0, 0, 0, 0.65f});
  for (std::size_t i = 0; i < lines.size(); ++i)
    TextLayout::Draw(batch_, atlas, lines[i], {x + pad, y + pad + lineH * i, w, lineH}, {1, 1, 1, 1}, o);
}

void OverlayPainter::DrawStats(const FrameStats& s, int width, int height) {
  std::vector<std::string> lines{
      Format("frame   %5.1f ms  (%3.0f fps)", s.frameMs, s.frameMs > 0 ? 1000.0 / s.frameMs : 0.0),
      Format("render  %5.2f ms CPU", s.renderCpuMs),
      Format("draws   %5.0f", s.drawCalls),
      Format("objects %5.0f drawn, %.0f culled", s.objectsDrawn, s.objectsCulled),
      Format("ui      %5.0f elements, %.0f gui records", s.uiElements, s.guiRecords),
  };
  int size = OverlayFontSize(height);
  // At 1280 x 720 the size is 16, so the right edge sits at 1272 and the top at 8.
  Panel(lines, -(static_cast<float>(width) - size * 0.5f), size * 0.5f, size);
}

void OverlayPainter::DrawDebugLegend(int width, int height) {
  const int size = OverlayFontSize(height);
  const FontAtlas& atlas = fonts_.Atlas("DejaVu Sans Mono", false, size);
  TextLayout::Options o;
  o.wrap = false;
  // Each kind's words in the colour its lines are drawn in.
  struct Piece {
    std::string text;
    Color color;
  };
  std::vector<Piece> pieces{{"debug view: ", {1, 1, 1, 1}}};
  for (std::size_t i = 0; i < debugview::kKinds.size(); ++i) {
    const debugview::Kind& k = debugview::kKinds[i];
    pieces.push_back({std::string(k.name) + " " + k.colorName, {k.color.r, k.color.g, k.color.b, 1}});
    // Separators are pieces of their own, to stay white between coloured names.
    if (i + 1 < debugview::kKinds.size()) pieces.push_back({", ", {1, 1, 1, 1}});
  }
  float w = 0;
  for (const Piece& p : pieces) w += TextLayout::Measure(atlas, p.text, 0, o).x;
  const float pad = size * 0.5f, lineH = atlas.LineHeight();
  float x = size * 0.5f;
  // The strip is lineH + size high, so it fits above the window's bottom edge while lineH is at
  // most 1.5 times size.
  const float y = static_cast<float>(height) - size * 2.5f;
  batch_.Solid({x, y, w + 2 * pad, lineH + 2 * pad}, {0, 0, 0, 0.65f});
  x += pad;
  for (const Piece& p : pieces) {
    // Measured just as for the backing's width, so the pieces end exactly at its right padding.
    const float pw = TextLayout::Measure(atlas, p.text, 0, o).x;
    TextLayout::Draw(batch_, atlas, p.text, {x, y + pad, pw, lineH}, p.color, o);
    x += pw;
  }
}

void OverlayPainter::DrawPaused(int width, int height) {
  batch_.Solid({0, 0, static_cast<float>(width), static_cast<float>(height)}, {0, 0, 0, 0.5f});
  // A twelfth of the height: 720 gives 60 pixels, and the upper limit is reached at 1152.
  const FontAtlas& atlas = fonts_.Atlas("DejaVu Sans", true, std::clamp(height / 12, 16, 96));
  TextLayout::Options o;
  o.anchor = TextLayout::MiddleCenter;
  TextLayout::Draw(batch_, atlas, "Paused", {0, 0, static_cast<float>(width), static_cast<float>(height)}, {1, 1, 1, 1}, o);
}

}  // namespace rw
