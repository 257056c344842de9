#pragma once

#include <vector>

#include "player/render/Color.h"

namespace orv::render {

// A decoded image: premultiplied BGRA pixels, rows top to bottom, no padding.
struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<Pixel> pixels;

  Pixel at(int x, int y) const {
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
};

}  // namespace orv::render
