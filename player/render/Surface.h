#pragma once

#include <vector>

#include "player/render/Color.h"
#include "player/render/Geometry.h"

namespace orv::render {

// A 32-bit premultiplied BGRA picture, rows top to bottom without padding, so
// it can be copied straight into a top-down DIB or written out as an image.
class Surface {
 public:
  Surface() = default;
  Surface(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  IntRect bounds() const { return {0, 0, width_, height_}; }

  Pixel* row(int y) { return pixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_); }
  const Pixel* row(int y) const {
    return pixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_);
  }
  Pixel at(int x, int y) const { return row(y)[x]; }
  const std::vector<Pixel>& pixels() const { return pixels_; }

  // Fills every pixel with one colour (the movie's background, or transparent).
  void clear(Rgba color);

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Pixel> pixels_;
};

}  // namespace orv::render
