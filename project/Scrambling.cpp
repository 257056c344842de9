#include "project/Scrambling.h"

#include "orv/BuildSettings.h"

namespace orv {
namespace {

constexpr std::size_t kTextBlock = 512;

std::uint8_t addendOf(ContentKind kind) {
  switch (kind) {
    case ContentKind::Movie: return build::kScrambleAddendMovie;
    case ContentKind::File: return build::kScrambleAddendFile;
    case ContentKind::Splash: return build::kScrambleAddendSplash;
    case ContentKind::Icon: return build::kScrambleAddendIcon;
  }
  return 0;
}

}  // namespace

void unscrambleText(std::uint8_t* bytes, std::size_t length) {
  const std::size_t blocks = length / kTextBlock;
  const std::size_t tail = length % kTextBlock;
  // One byte per full block, stepping one further into each block. From the
  // 513th block on that position would lie past the text; such positions
  // are left alone rather than written outside the buffer.
  for (std::size_t k = 0; k < blocks; ++k) {
    const std::size_t position = kTextBlock * k + k;
    if (position >= length) {
      break;
    }
    bytes[position] ^= static_cast<std::uint8_t>(build::kScrambleAddendText + build::kScrambleMultiplier * k);
  }
  std::uint8_t* tailBytes = bytes + kTextBlock * blocks;
  for (std::size_t i = 0; i < tail; ++i) {
    tailBytes[i] ^= static_cast<std::uint8_t>(tail + build::kScrambleAddendText + build::kScrambleMultiplier * i);
  }
}

std::uint8_t contentMask(std::size_t length, std::size_t position, ContentKind kind) {
  return static_cast<std::uint8_t>(length + addendOf(kind) + build::kScrambleMultiplier * position);
}

void unscrambleContent(std::uint8_t* bytes, std::size_t length, ContentKind kind) {
  // The value grows by M per byte; keeping it as a running 8-bit sum avoids
  // a multiplication per byte.
  std::uint8_t value = static_cast<std::uint8_t>(length + addendOf(kind));
  for (std::size_t i = 0; i < length; ++i) {
    bytes[i] ^= value;
    value = static_cast<std::uint8_t>(value + build::kScrambleMultiplier);
  }
}

}  // namespace orv
