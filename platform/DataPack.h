#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace orv {

// The engine's data pack: what the player needs at run time besides its code,
// carried in the executable's resources. Layout, all header fields ASCII so
// that the build can write it without a tool of its own:
//
//   "ORVDPACK"                  magic, 8 bytes
//   4 hex digits                format version (1)
//   4 hex digits                entry count (1 to 16)
//   per entry: 4-letter tag, 8 hex digits payload size
//   the payloads, in entry order, back to back, filling the rest exactly
//
// Tags: "FONT", the device font (a TrueType file). A pack without a font,
// with an unknown version or with sizes that do not add up is invalid.
struct DataPack {
  std::span<const std::uint8_t> deviceFont;  // points into the parsed bytes
};

inline constexpr std::size_t kDataPackMaxEntries = 16;

// Parses and validates a pack; the result refers to `bytes`, which must
// outlive it. Empty when the bytes are not a valid pack.
std::optional<DataPack> parseDataPack(std::span<const std::uint8_t> bytes);

}  // namespace orv
