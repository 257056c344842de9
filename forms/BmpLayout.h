#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace orv::bmp {

// Where the parts of a BMP file lie, each checked against the file's size:
// the bitmap information (header, then bit-field masks and colour table when
// the image has them) and the pixel rows. The window system is handed
// exactly these ranges, so nothing it reads lies outside the file.
struct Layout {
  static constexpr std::size_t kInfoOffset = 14;

  std::size_t infoSize = 0;
  std::size_t pixelOffset = 0;
  std::size_t pixelSize = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;  // negative for rows stored top-down
  std::uint16_t bitCount = 0;
  std::uint32_t compression = 0;
  std::uint32_t paletteColours = 0;
};

// The largest side accepted: larger pictures are not splashes or shapes,
// and the device bitmap made from them would be larger than the file
// justifies.
constexpr std::int32_t kMaxSide = 16384;

// The layout of a BMP file, or nothing when the bytes are not one this
// system draws: an uncompressed image of 1, 4, 8, 16, 24 or 32 bits (with or
// without colour table), bit-field masks for 16 and 32 bits, or
// run-length-encoded 4 and 8 bit images.
std::optional<Layout> readLayout(const std::uint8_t* bytes, std::size_t size);

}  // namespace orv::bmp
