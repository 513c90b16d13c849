#pragma once
// Lays text out in a rectangle (wrapping at spaces, nine anchors) and draws it with an atlas.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace rw {

class Batch2D;
class FontAtlas;

class TextLayout {
 public:
  // Upper, middle, lower rows; left, centre, right in each: the usual nine text anchors.
  enum Anchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

  struct Options {
    Anchor anchor = UpperLeft;
    bool wrap = true;
    float lineSpacing = 1;
    bool italic = false;  // slanted glyphs: the DejaVu core faces have no italic
  };

  // UTF-8 to code points; bad bytes become U+FFFD (drawn as '?').
  static std::vector<std::uint32_t> Decode(std::string_view utf8);
  // Width and height the text takes when laid out in maxWidth (no limit when not wrapping).
  static Vec2 Measure(const FontAtlas& atlas, std::string_view text, float maxWidth, const Options& options);
  static void Draw(Batch2D& batch, const FontAtlas& atlas, std::string_view text, const Rect& rect, const Color& color,
                   const Options& options);

 private:
  struct Line {
    std::size_t begin, end;
    float width;
  };
  static std::vector<Line> Break(const FontAtlas& atlas, const std::vector<std::uint32_t>& text, float maxWidth, bool wrap);
  static float Advance(const FontAtlas& atlas, const std::vector<std::uint32_t>& text, std::size_t begin, std::size_t end);
};

}  // namespace rw
