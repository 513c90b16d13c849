#pragma once
// The framebuffer every frame is drawn into: a colour texture and a depth buffer of the
// drawable's size. It outlives the frame, so a screenshot after the run reads the last frame,
// and the window gets it by a blit.
#include <epoxy/gl.h>

namespace rw {

class OffscreenTarget {
 public:
  OffscreenTarget() = default;
  ~OffscreenTarget();
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;

  // Makes or remakes the buffers when the size changed; false when GL refuses them.
  bool Resize(int width, int height);
  void BindForDrawing() const;
  void BindForReading() const;
  // Copies the picture to the window's framebuffer of the given size.
  void BlitToWindow(int windowWidth, int windowHeight) const;
  int Width() const { return width_; }
  int Height() const { return height_; }
  GLuint ColorTexture() const { return color_; }

 private:
  void Release();
  GLuint fbo_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace rw
