/*
 * Turns UTF-8 text into placed glyph quads. Measure and Draw take the same path: Decode makes code
 * points, Break cuts them into index ranges with a width each, and Advance gives those widths.
 * Draw then anchors the block in the rectangle and walks each range with the same advances and
 * kerning, so the drawn lines agree with the measured ones. Nothing is kept between calls, and the
 * ranges are only good for the decoded vector they were made from.
 */
#include "frontend/window/TextLayout.h"

#include <cmath>

#include "frontend/window/Batch2D.h"
#include "frontend/window/FontAtlas.h"

namespace rw {
namespace {
// Sideways shift per pixel of height above the baseline: a glyph top 10 pixels up moves 2 pixels
// right, a descender 3 pixels down moves 0.6 left.
constexpr float kSlant = 0.2f;
}  // namespace

std::vector<std::uint32_t> TextLayout::Decode(std::string_view s) {
  std::vector<std::uint32_t> out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the number of continuation bytes; -1 marks a byte that cannot
    // start a sequence.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // A sequence cut off by the end of the string is replaced too, which keeps the reads of s[i +
    // k] below in range. The added 1 lets a plain ASCII byte stand last.
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The mask keeps the payload bits of the lead byte. For C3 A9, 0xC3 & 0x1F is 3, and (3 << 6)
    // | 0x29 gives 0xE9.
    std::uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      auto n = static_cast<unsigned char>(s[i + k]);
      if ((n >> 6) != 2) ok = false;
      cp = (cp << 6) | (n & 0x3F);
    }
    // Only the lead byte is dropped, so the bytes after it are read afresh: E2 41 42 gives U+FFFD,
    // then A and B.
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

// Kerning counts only between pairs inside the range, so a line's width does not depend on the
// character after its break.
float TextLayout::Advance(const FontAtlas& atlas, const std::vector<std::uint32_t>& text, std::size_t begin, std::size_t end) {
  float w = 0;
  for (std::size_t i = begin; i < end; ++i) {
    w += atlas.Find(text[i]).advance;
    if (i + 1 < end) w += atlas.Kerning(text[i], text[i + 1]);
  }
  return w;
}

std::vector<TextLayout::Line> TextLayout::Break(const FontAtlas& atlas, const std::vector<std::uint32_t>& text, float maxWidth,
                                                bool wrap) {
  std::vector<Line> lines;
  std::size_t start = 0;
  // With <= an empty text still yields one empty line, and so does a newline at the very end:
  // "a\n" gives [0,1) and [2,2).
  while (start <= text.size()) {
    std::size_t end = start;
    while (end < text.size() && text[end] != '\n') ++end;
    // One paragraph [start, end): greedy breaks at spaces, inside words only when a word is
    // wider than the box.
    std::size_t lineBegin = start;
    while (true) {
      if (!wrap || maxWidth <= 0) {
        lines.push_back({lineBegin, end, Advance(atlas, text, lineBegin, end)});
        break;
      }
      float w = 0;
      std::size_t i = lineBegin, lastSpace = std::string_view::npos;
      for (; i < end; ++i) {
        if (text[i] == ' ') lastSpace = i;
        float adv = atlas.Find(text[i]).advance;
        // The first character of a line is taken even when it is too wide, so each pass moves on.
        // Spaces may hang over the edge. With 10-pixel glyphs and a width of 30, "ab cd" stops at
        // c, having reached 40.
        if (w + adv > maxWidth + 0.5f && i > lineBegin && text[i] != ' ') break;
        w += adv;
      }
      if (i >= end) {
        lines.push_back({lineBegin, end, Advance(atlas, text, lineBegin, end)});
        break;
      }
      // Goes back to the last space if there is one past the line's start, else cuts inside the
      // word at i. In "ab cd" the cut is 2, giving the lines "ab" and "cd".
      std::size_t cut = (lastSpace != std::string_view::npos && lastSpace > lineBegin) ? lastSpace : i;
      std::size_t lineEnd = cut;
      while (lineEnd > lineBegin && text[lineEnd - 1] == ' ') --lineEnd;
      lines.push_back({lineBegin, lineEnd, Advance(atlas, text, lineBegin, lineEnd)});
      lineBegin = cut;
      while (lineBegin < end && text[lineBegin] == ' ') ++lineBegin;
      if (lineBegin >= end) break;
    }
    start = end + 1;
  }
  return lines;
}

Vec2 TextLayout::Measure(const FontAtlas& atlas, std::string_view text, float maxWidth, const Options& options) {
  auto cps = Decode(text);
  auto lines = Break(atlas, cps, maxWidth, options.wrap);
  float w = 0;
  for (const Line& l : lines) w = std::max(w, l.width);
  // The first line counts in full and later ones by the spacing: three lines of height 20 at
  // spacing 1.5 take 20 * (1 + 2 * 1.5) = 80. Draw's height must stay the same sum.
  float h = lines.empty() ? 0 : atlas.LineHeight() * (1 + (lines.size() - 1) * options.lineSpacing);
  return {w, h};
}

void TextLayout::Draw(Batch2D& batch, const FontAtlas& atlas, std::string_view text, const Rect& rect, const Color& color,
                      const Options& options) {
  if (text.empty() || color.a <= 0) return;
  auto cps = Decode(text);
  auto lines = Break(atlas, cps, rect.width, options.wrap);
  float step = atlas.LineHeight() * options.lineSpacing;
  float height = atlas.LineHeight() + step * static_cast<float>(lines.size() - 1);
  // Depends on the order of the Anchor values: LowerCenter is 7, so row 2 and column 1.
  int row = options.anchor / 3, column = options.anchor % 3;
  float top = rect.y;
  if (row == 1) top = rect.y + (rect.height - height) / 2;
  if (row == 2) top = rect.y + rect.height - height;

  batch.SetTexture(atlas.Texture(), atlas.SolidTexel());
  float baseline = top + atlas.Ascent();
  for (const Line& line : lines) {
    float x = rect.x;
    if (column == 1) x = rect.x + (rect.width - line.width) / 2;
    if (column == 2) x = rect.x + rect.width - line.width;
    // Whole pixels keep small text sharp.
    float penX = std::round(x), penY = std::round(baseline);
    for (std::size_t i = line.begin; i < line.end; ++i) {
      const FontAtlas::Glyph& g = atlas.Find(cps[i]);
      // Glyphs without width, such as a blank, draw nothing but still move the pen below.
      if (g.x1 > g.x0) {
        float x0 = penX + g.x0, x1 = penX + g.x1, y0 = penY + g.y0, y1 = penY + g.y1;
        // Slant about the baseline: tops lean right.
        float top = options.italic ? -g.y0 * kSlant : 0, bottom = options.italic ? -g.y1 * kSlant : 0;
        const glm::vec2 corners[4] = {{x0 + top, y0}, {x1 + top, y0}, {x1 + bottom, y1}, {x0 + bottom, y1}};
        const glm::vec2 uvs[4] = {{g.u0, g.v0}, {g.u1, g.v0}, {g.u1, g.v1}, {g.u0, g.v1}};
        batch.Quad(corners, uvs, color);
      }
      penX += g.advance;
      if (i + 1 < line.end) penX += atlas.Kerning(cps[i], cps[i + 1]);
    }
    // The unrounded baseline is carried on, so rounding errors do not add up from line to line.
    baseline += step;
  }
}

}  // namespace rw
