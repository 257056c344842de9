/*
 * Reads the headers of a BMP file and works out where its information block and pixel rows lie,
 * refusing the file at the first value that does not fit. The checks build on each other: the
 * header length is proved before its fields are read, and width, height and bit count are limited
 * before sizes are computed from them. Nothing is copied or decoded here.
 */
#include "forms/BmpLayout.h"

namespace orv::bmp {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kLargestHeaderSize = 124;  // BITMAPV5HEADER
constexpr std::uint32_t kRgb = 0;
constexpr std::uint32_t kRle8 = 1;
constexpr std::uint32_t kRle4 = 2;
constexpr std::uint32_t kBitFields = 3;
constexpr std::size_t kMaskBytes = 12;  // red, green, blue after a 40-byte header

// Joined byte by byte, low byte first, so the address needs no alignment and the host's byte order
// does not matter.
std::uint32_t read32(const std::uint8_t* at) {
  return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
         static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

std::uint16_t read16(const std::uint8_t* at) {
  return static_cast<std::uint16_t>(at[0] | at[1] << 8);
}

bool knownBitCount(std::uint16_t bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

bool compressionFits(std::uint32_t compression, std::uint16_t bits, std::int32_t height) {
  switch (compression) {
    case kRgb:
      return true;
    case kBitFields:
      return bits == 16 || bits == 32;
    // Run-length encoding goes only with bottom-up rows, so a negative height is refused.
    case kRle8:
      return bits == 8 && height > 0;
    case kRle4:
      return bits == 4 && height > 0;
    default:
      return false;
  }
}

}  // namespace

std::optional<Layout> readLayout(const std::uint8_t* bytes, std::size_t size) {
  if (!bytes || size < kFileHeaderSize + kInfoHeaderSize) return std::nullopt;
  if (bytes[0] != 'B' || bytes[1] != 'M') return std::nullopt;
  const std::uint8_t* info = bytes + kFileHeaderSize;
  const std::uint32_t headerSize = read32(info);
  if (headerSize < kInfoHeaderSize || headerSize > kLargestHeaderSize) return std::nullopt;
  // The size is at least 54 here, so the subtraction cannot wrap.
  if (headerSize > size - kFileHeaderSize) return std::nullopt;

  Layout layout;
  layout.width = static_cast<std::int32_t>(read32(info + 4));
  layout.height = static_cast<std::int32_t>(read32(info + 8));
  const std::uint16_t planes = read16(info + 12);
  layout.bitCount = read16(info + 14);
  layout.compression = read32(info + 16);
  const std::uint32_t imageSize = read32(info + 20);
  const std::uint32_t coloursUsed = read32(info + 32);

  if (planes != 1 || !knownBitCount(layout.bitCount)) return std::nullopt;
  if (layout.width <= 0 || layout.width > kMaxSide) return std::nullopt;
  if (layout.height == 0 || layout.height < -kMaxSide || layout.height > kMaxSide) {
    return std::nullopt;
  }
  if (!compressionFits(layout.compression, layout.bitCount, layout.height)) return std::nullopt;

  // Colour table: images of up to 8 bits index one; larger ones may carry
  // an optional table that the window system skips.
  const std::uint32_t fullTable = layout.bitCount <= 8 ? 1u << layout.bitCount : 0u;
  if (layout.bitCount <= 8 && coloursUsed > fullTable) return std::nullopt;
  if (coloursUsed > 256) return std::nullopt;
  // A stored count of 0 means the full table: 256 entries at 8 bits, and none above 8 bits.
  layout.paletteColours = coloursUsed != 0 ? coloursUsed : fullTable;

  const std::size_t masks =
      layout.compression == kBitFields && headerSize == kInfoHeaderSize ? kMaskBytes : 0;
  // An 8-bit image with a 40-byte header and a full table takes 40 + 0 + 1024 = 1064 bytes; a
  // 16-bit one with masks and no table takes 40 + 12 = 52.
  layout.infoSize = headerSize + masks + std::size_t{layout.paletteColours} * 4;
  if (layout.infoSize > size - kFileHeaderSize) return std::nullopt;

  layout.pixelOffset = read32(bytes + 10);
  // A gap between information and pixels is accepted, an overlap is not. An offset equal to the
  // size passes here and fails below, as no bytes are left for the pixels.
  if (layout.pixelOffset < kFileHeaderSize + layout.infoSize || layout.pixelOffset > size) {
    return std::nullopt;
  }
  const std::size_t available = size - layout.pixelOffset;
  if (layout.compression == kRle8 || layout.compression == kRle4) {
    // Encoded rows have no fixed length: the header says how many bytes.
    if (imageSize == 0 || imageSize > available) return std::nullopt;
    layout.pixelSize = imageSize;
    return layout;
  }
  // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, and (120 + 31) / 32 * 4 gives 16
  // bytes. A height of -3 counts as 3 rows, so that image needs 48 bytes.
  const std::uint64_t rowBytes =
      (static_cast<std::uint64_t>(layout.width) * layout.bitCount + 31) / 32 * 4;
  const std::uint64_t rows = layout.height < 0 ? -static_cast<std::int64_t>(layout.height)
                                               : static_cast<std::int64_t>(layout.height);
  const std::uint64_t pixelSize = rowBytes * rows;
  if (pixelSize > available) return std::nullopt;
  layout.pixelSize = static_cast<std::size_t>(pixelSize);
  return layout;
}

}  // namespace orv::bmp
