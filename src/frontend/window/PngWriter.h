#pragma once
// Reads the bound framebuffer back and writes it as a PNG.
#include <string>

namespace rw {

class PngWriter {
 public:
  // Reads width x height pixels of the framebuffer bound for reading (rows bottom first, as
  // GL keeps them) and writes an RGB PNG top row first. Creates missing parent folders.
  // False with the reason in error when the file cannot be written.
  static bool WriteFramebuffer(const std::string& path, int width, int height, std::string& error);
};

}  // namespace rw
