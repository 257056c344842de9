#include "project/BlockMarker.h"

namespace orv {
namespace {

// Each byte is kept XORed with a mask that the compiler cannot see through,
// so neither the table nor folded code holds the marker as it is.
volatile std::uint8_t markerMask = 0xA5;

}  // namespace

std::array<std::uint8_t, kBlockMarkerSize> blockMarker() {
  const std::uint8_t mask = markerMask;
  const std::uint8_t masked[kBlockMarkerSize] = {
      0x14 ^ 0xA5, 0x09 ^ 0xA5, 0x13 ^ 0xA5, 0x49 ^ 0xA5,
      0x49 ^ 0xA5, 0x13 ^ 0xA5, 0x09 ^ 0xA5, 0x14 ^ 0xA5,
  };
  std::array<std::uint8_t, kBlockMarkerSize> marker{};
  for (std::size_t i = 0; i < kBlockMarkerSize; ++i) {
    marker[i] = static_cast<std::uint8_t>(masked[i] ^ mask);
  }
  return marker;
}

}  // namespace orv
