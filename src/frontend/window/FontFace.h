#pragma once
// One TrueType file in memory, ready for stb_truetype.
#include <stb_truetype.h>

#include <string>
#include <vector>

namespace rw {

class FontFace {
 public:
  // Reads and parses the file; throws std::runtime_error naming it when it is not a font.
  explicit FontFace(std::string path);
  const std::string& Path() const { return path_; }
  const stbtt_fontinfo& Info() const { return info_; }
  const unsigned char* Data() const { return data_.data(); }

 private:
  std::string path_;
  std::vector<unsigned char> data_;
  stbtt_fontinfo info_{};
};

}  // namespace rw
