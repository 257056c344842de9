#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "player/render/Surface.h"

namespace orv::render {

// The surface as a PNG with straight alpha.
std::vector<uint8_t> encodePng(const Surface& surface);
// Writes encodePng's bytes to a file; false when it cannot be written.
bool writePng(const Surface& surface, const std::string& path);

}  // namespace orv::render
