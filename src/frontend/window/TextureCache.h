#pragma once
// GL textures for the engine's texture assets, made on first use and kept for the run:
// image files through stb_image, solid colours, checkers, and a magenta checker for a name
// that has no file yet so that it shows up in screenshots. Rows are stored bottom first, so
// v = 0 is the bottom of the image.
#include <epoxy/gl.h>

#include <map>
#include <optional>
#include <string>

#include "platform/Render.h"

namespace rw {

class TextureCache {
 public:
  TextureCache() = default;
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  struct Entry {
    GLuint id = 0;
    int width = 1, height = 1;
    bool translucent = false;  // some texel has alpha below 1
    // A one-colour texture, which callers may fold into their colour instead of binding.
    std::optional<Color> solid;
  };
  // Needs a current GL context. A missing texture gives nullptr.
  const Entry* Get(const Texture* texture);
  const Entry* Get(const Ref<Texture>& texture) { return Get(texture.Get()); }

 private:
  struct Key {
    Handle handle;
    Texture::Source source;
    std::string file;
    Color color, color2;
    int width, height;
    bool operator==(const Key&) const = default;
  };
  struct Slot {
    Key key;
    Entry entry;
  };
  static Key KeyOf(const Texture& t);
  static Entry Upload(const Texture& t);
  std::map<std::uint32_t, Slot> slots_;  // by handle index
};

}  // namespace rw
