/*
 * Reads a font file whole and parses it in place: info_ points into data_, which must stay
 * unchanged while the face is used.
 */
#include "frontend/window/FontFace.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace rw {

FontFace::FontFace(std::string path) : path_(std::move(path)) {
  std::ifstream in(path_, std::ios::binary);
  if (!in) throw std::runtime_error("font file " + path_ + " cannot be read");
  data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // stb would read header bytes that an empty file lacks.
  int offset = data_.empty() ? -1 : stbtt_GetFontOffsetForIndex(data_.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&info_, data_.data(), offset))
    throw std::runtime_error("font file " + path_ + " is not a TrueType font");
}

}  // namespace rw
