/*
 * Copies the framebuffer's pixels into memory, turns the rows over and hands them to
 * stb_image_write.
 */
#include "frontend/window/PngWriter.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <cstring>
#include <filesystem>
#include <vector>

namespace rw {

bool PngWriter::WriteFramebuffer(const std::string& path, int width, int height, std::string& error) {
  if (width <= 0 || height <= 0) {
    error = "cannot write " + path + ": nothing has been drawn";
    return false;
  }
  std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 3);
  // Rows are packed without gaps to match the buffer: at GL's default alignment of 4, a 5 pixel
  // row of 15 bytes would take 16 and overrun it.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  const std::size_t row = static_cast<std::size_t>(width) * 3;
  std::vector<unsigned char> flipped(pixels.size());
  for (int y = 0; y < height; ++y)
    std::memcpy(&flipped[static_cast<std::size_t>(y) * row], &pixels[static_cast<std::size_t>(height - 1 - y) * row], row);

  std::error_code ec;
  auto parent = std::filesystem::path(path).parent_path();
  // A failure here is not final: the write below decides, and ec only supplies the reason.
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  if (!stbi_write_png(path.c_str(), width, height, 3, flipped.data(), static_cast<int>(row))) {
    error = "cannot write " + path + ": " + (ec ? ec.message() : std::string(std::strerror(errno)));
    return false;
  }
  return true;
}

}  // namespace rw
