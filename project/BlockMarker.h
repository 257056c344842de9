#pragma once

#include <array>
#include <cstdint>

namespace orv {

inline constexpr std::size_t kBlockMarkerSize = 8;

// The eight bytes that open the project block. They are assembled at run time
// from single values so that no built image holds them in one piece: the scan
// takes the first occurrence in the file, and the runtime's own image comes
// before its block.
std::array<std::uint8_t, kBlockMarkerSize> blockMarker();

}  // namespace orv
