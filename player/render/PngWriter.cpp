/*
 * Encodes a surface as PNG bytes in memory and can save them to a file. Pixels become straight
 * RGBA bytes, which stb compresses, handing its output to a callback that appends to the result.
 */
#include "player/render/PngWriter.h"

#include <fstream>

#include <stb/stb_image_write.h>

namespace orv::render {

std::vector<uint8_t> encodePng(const Surface& surface) {
  std::vector<uint8_t> rgba;
  rgba.reserve(surface.pixels().size() * 4);
  for (Pixel p : surface.pixels()) {
    const Rgba c = unpremultiply(p);
    rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
  }
  std::vector<uint8_t> png;
  auto append = [](void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
  };
  // An empty surface yields no bytes, which writePng reports as failure before it opens the file.
  if (surface.width() > 0 && surface.height() > 0)
    stbi_write_png_to_func(append, &png, surface.width(), surface.height(), 4, rgba.data(),
                           surface.width() * 4);
  return png;
}

bool writePng(const Surface& surface, const std::string& path) {
  const std::vector<uint8_t> png = encodePng(surface);
  if (png.empty()) return false;
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // A stream that failed to open ignores the write and stays failed, so this test reports that
  // too.
  return static_cast<bool>(file);
}

}  // namespace orv::render
