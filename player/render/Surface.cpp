#include "player/render/Surface.h"

#include <algorithm>

namespace orv::render {

Surface::Surface(int width, int height)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0) {}

void Surface::clear(Rgba color) { std::fill(pixels_.begin(), pixels_.end(), premultiply(color)); }

}  // namespace orv::render
