/*
 * Makes GL textures from texture assets and keeps one for each handle index. Get compares a key of
 * the asset's current settings with the stored one, and on a difference deletes the GL texture and
 * uploads again. Upload builds RGBA bytes from a file or a generated pattern, notes whether they
 * are translucent or one solid colour, and hands them to GL. Calls that upload or delete, the
 * destructor included, need the GL context to be current.
 */
#include "frontend/window/TextureCache.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/Log.h"

namespace rw {
namespace {

// Clamps before scaling, so colours outside 0 to 1 cannot wrap round in the byte; 0.15 becomes 38.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

void PutColor(std::vector<std::uint8_t>& px, std::size_t i, const Color& c) {
  px[i * 4 + 0] = Byte(c.r);
  px[i * 4 + 1] = Byte(c.g);
  px[i * 4 + 2] = Byte(c.b);
  px[i * 4 + 3] = Byte(c.a);
}

std::vector<std::uint8_t> Checker(int w, int h, const Color& a, const Color& b, int cells) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
  // At least one texel per cell, which also avoids dividing by zero when the image is smaller than
  // the cell count. Sizes that do not divide evenly get extra cells: 20 texels for 8 cells gives
  // cells of 2, so 10 of them.
  int cw = std::max(1, w / cells), ch = std::max(1, h / cells);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) PutColor(px, static_cast<std::size_t>(y) * w + x, ((x / cw + y / ch) % 2) ? b : a);
  return px;
}

}  // namespace

TextureCache::~TextureCache() {
  for (auto& [index, slot] : slots_) glDeleteTextures(1, &slot.entry.id);
}

TextureCache::Key TextureCache::KeyOf(const Texture& t) {
  // The order must follow the fields of Key. A file counts by its path only, so new contents under
  // the same path do not cause a reload.
  return {t.GetHandle(), t.source, t.file, t.color, t.color2, t.width, t.height};
}

TextureCache::Entry TextureCache::Upload(const Texture& t) {
  // These limits hold for generated images; a file that loads brings its own size.
  int w = std::clamp(t.width, 1, 4096), h = std::clamp(t.height, 1, 4096);
  std::vector<std::uint8_t> px;
  bool smooth = true;
  switch (t.source) {
    case Texture::Source::File: {
      int fw = 0, fh = 0, n = 0;
      // The 4 asks stb_image for RGBA whatever the file holds, which the row size below relies on.
      unsigned char* data = stbi_load(t.file.c_str(), &fw, &fh, &n, 4);
      if (data) {
        w = fw;
        h = fh;
        // GL's first row is the bottom one, which is where meshes put v = 0.
        px.resize(static_cast<std::size_t>(w) * h * 4);
        const std::size_t row = static_cast<std::size_t>(w) * 4;
        for (int y = 0; y < h; ++y)
          std::copy_n(data + static_cast<std::size_t>(h - 1 - y) * row, row, px.begin() + static_cast<std::ptrdiff_t>(y * row));
        stbi_image_free(data);
        break;
      }
      Log::Diagnostic("texture " + t.name + ": cannot read " + t.file + " (" + stbi_failure_reason() + "); drawn as a checker");
      [[fallthrough]];
    }
    case Texture::Source::Placeholder:
      w = h = 64;
      px = Checker(w, h, {1, 0, 1, 1}, {0.15f, 0.15f, 0.15f, 1}, 8);
      smooth = false;
      break;
    case Texture::Source::Checker:
      px = Checker(w, h, t.color, t.color2, 8);
      smooth = false;
      break;
    case Texture::Source::Solid:
      w = h = 1;
      px.resize(4);
      PutColor(px, 0, t.color);
      break;
  }
  Entry e;
  e.width = w;
  e.height = h;
  // The colour is kept as floats, so callers who fold it in skip the rounding to bytes.
  if (t.source == Texture::Source::Solid) e.solid = t.color;
  // Starts at the first alpha byte and steps by whole texels; one texel below 255 settles it.
  for (std::size_t i = 3; i < px.size(); i += 4)
    if (px[i] < 255) {
      e.translucent = true;
      break;
    }
  glGenTextures(1, &e.id);
  glBindTexture(GL_TEXTURE_2D, e.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // The minifying filters below read mipmaps; without them the texture would be incomplete.
  glGenerateMipmap(GL_TEXTURE_2D);
  // Generated checkers keep hard edges, while files and solid colours are smoothed.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
  // Repeating is what lets UiPainter tile an image with coordinates beyond 1.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  return e;
}

const TextureCache::Entry* TextureCache::Get(const Texture* t) {
  if (!t) return nullptr;
  Key key = KeyOf(*t);
  auto it = slots_.find(key.handle.index);
  if (it != slots_.end()) {
    // A generated texture whose colours a kit changed is made again.
    if (it->second.key == key) return &it->second.entry;
    // The slot does not free its GL texture itself, so this must come before the erase.
    glDeleteTextures(1, &it->second.entry.id);
    slots_.erase(it);
  }
  Slot slot{key, Upload(*t)};
  // Map nodes stay put, so the pointer holds until this index is uploaded again or the cache is
  // destroyed.
  return &slots_.emplace(key.handle.index, slot).first->second.entry;
}

}  // namespace rw
