#include "frontend/window/FontAtlas.h"

#include <stb_rect_pack.h>

#include <algorithm>
#include <stdexcept>

#include "frontend/window/FontFace.h"

namespace rw {

FontAtlas::FontAtlas(const FontFace& face, int pixelSize) : face_(face), pixelSize_(pixelSize) {
  const std::array<std::pair<std::uint32_t, std::uint32_t>, 4> wanted{
      {{32, 95}, {160, 96}, {0x2010, 0x18}, {0x20AC, 1}}};
  for (auto [first, count] : wanted) ranges_.push_back({first, count, std::vector<stbtt_packedchar>(count)});

  // Font size means the em square in pixels, as in every UI toolkit.
  scale_ = stbtt_ScaleForMappingEmToPixels(&face.Info(), static_cast<float>(pixelSize));
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&face.Info(), &ascent, &descent, &gap);
  ascent_ = ascent * scale_;
  descent_ = descent * scale_;
  lineHeight_ = (ascent - descent + gap) * scale_;

  // Grow the page until everything fits; a 200 px font needs 2048 square.
  int side = 256;
  std::vector<unsigned char> pixels;
  for (;; side *= 2) {
    if (side > 4096) throw std::runtime_error("font " + face.Path() + " does not fit an atlas at this size");
    pixels.assign(static_cast<std::size_t>(side) * side, 0);
    stbtt_pack_context pack;
    if (!stbtt_PackBegin(&pack, pixels.data(), side, side, 0, 1, nullptr)) continue;
    stbtt_PackSetSkipMissingCodepoints(&pack, 1);
    if (pixelSize <= 24) stbtt_PackSetOversampling(&pack, 2, 1);
    std::vector<stbtt_pack_range> packRanges;
    std::size_t total = 0;
    for (Range& r : ranges_) {
      stbtt_pack_range pr{};
      pr.font_size = STBTT_POINT_SIZE(static_cast<float>(pixelSize));
      pr.first_unicode_codepoint_in_range = static_cast<int>(r.first);
      pr.num_chars = static_cast<int>(r.count);
      pr.chardata_for_range = r.chars.data();
      packRanges.push_back(pr);
      total += r.count;
    }
    // Packing and drawing apart: with missing glyphs skipped (the mono face lacks a few),
    // stb reports failure even when everything that exists fitted.
    std::vector<stbrp_rect> rects(total);
    int n = stbtt_PackFontRangesGatherRects(&pack, &face.Info(), packRanges.data(), static_cast<int>(packRanges.size()),
                                            rects.data());
    stbtt_PackFontRangesPackRects(&pack, rects.data(), n);
    bool fits = std::all_of(rects.begin(), rects.begin() + n, [](const stbrp_rect& r) { return r.was_packed != 0; });
    if (fits)
      stbtt_PackFontRangesRenderIntoRects(&pack, &face.Info(), packRanges.data(), static_cast<int>(packRanges.size()),
                                          rects.data());
    stbtt_PackEnd(&pack);
    if (fits) break;
  }

  // A few solid rows below the glyphs give plain quads a texel to use, so that boxes and
  // text in one batch need no texture switch.
  const int height = side + kSolidRows;
  pixels.resize(static_cast<std::size_t>(side) * height, 0);
  std::fill(pixels.begin() + static_cast<std::ptrdiff_t>(side) * side, pixels.end(), 255);
  solidTexel_ = {1.5f / side, (side + kSolidRows / 2.0f) / height};
  for (const Range& r : ranges_) {
    for (std::uint32_t i = 0; i < r.count; ++i) {
      const stbtt_packedchar& c = r.chars[i];
      glyphs_.push_back({c.xoff, c.yoff, c.xoff2, c.yoff2, c.x0 / float(side), c.y0 / float(height), c.x1 / float(side),
                         c.y1 / float(height), c.xadvance});
    }
  }
  fallback_ = '?' - 32;

  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, side, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Coverage in red becomes white with alpha, so text shares the image shader.
  const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
  glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
}

FontAtlas::~FontAtlas() {
  if (texture_) glDeleteTextures(1, &texture_);
}

const FontAtlas::Glyph& FontAtlas::Find(std::uint32_t codepoint) const {
  std::size_t base = 0;
  for (const Range& r : ranges_) {
    if (codepoint >= r.first && codepoint < r.first + r.count) {
      const Glyph& g = glyphs_[base + (codepoint - r.first)];
      return g.advance > 0 ? g : glyphs_[fallback_];  // a glyph the face lacks
    }
    base += r.count;
  }
  return glyphs_[fallback_];
}

float FontAtlas::Kerning(std::uint32_t a, std::uint32_t b) const {
  return scale_ * static_cast<float>(stbtt_GetCodepointKernAdvance(&face_.Info(), static_cast<int>(a), static_cast<int>(b)));
}

}  // namespace rw
