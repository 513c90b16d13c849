#pragma once
// A face rasterised at one pixel size into a single-channel texture: Latin-1, general
// punctuation and the euro sign. Other characters draw as '?'.
#include <epoxy/gl.h>
#include <stb_truetype.h>

#include <array>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace rw {

class FontFace;

class FontAtlas {
 public:
  struct Glyph {
    float x0, y0, x1, y1;  // quad relative to the pen on the baseline, y down
    float u0, v0, u1, v1;
    float advance;
  };

  // Needs a current GL context.
  FontAtlas(const FontFace& face, int pixelSize);
  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  const Glyph& Find(std::uint32_t codepoint) const;
  float Kerning(std::uint32_t a, std::uint32_t b) const;
  int PixelSize() const { return pixelSize_; }
  float Ascent() const { return ascent_; }
  float Descent() const { return descent_; }  // negative, below the baseline
  float LineHeight() const { return lineHeight_; }
  GLuint Texture() const { return texture_; }
  // Where the texture is opaque white.
  glm::vec2 SolidTexel() const { return solidTexel_; }

 private:
  struct Range {
    std::uint32_t first, count;
    std::vector<stbtt_packedchar> chars;
  };
  std::vector<Range> ranges_;
  std::vector<Glyph> glyphs_;  // ranges_ laid end to end
  const FontFace& face_;
  float scale_ = 1;
  int pixelSize_;
  float ascent_ = 0, descent_ = 0, lineHeight_ = 0;
  GLuint texture_ = 0;
  std::size_t fallback_ = 0;
  static constexpr int kSolidRows = 4;
  glm::vec2 solidTexel_{0, 0};
};

}  // namespace rw
