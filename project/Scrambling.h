#pragma once

#include <cstddef>
#include <cstdint>

namespace orv {

// The kinds of stored content; each has its own scrambling addend.
enum class ContentKind {
  Movie,   // a form's movie, its shape bitmap and its preview movie
  File,    // embedded files and runtime-module files
  Splash,  // the splash image
  Icon,    // the custom tray icon
};

// Keyless, position-dependent XOR: the same call scrambles and unscrambles.
// Texts change only one byte per full 512-byte block plus the whole tail.
void unscrambleText(std::uint8_t* bytes, std::size_t length);
inline void scrambleText(std::uint8_t* bytes, std::size_t length) { unscrambleText(bytes, length); }

void unscrambleContent(std::uint8_t* bytes, std::size_t length, ContentKind kind);
// The value XORed into the byte at `position` of a content of `length` bytes.
std::uint8_t contentMask(std::size_t length, std::size_t position, ContentKind kind);

inline void scrambleContent(std::uint8_t* bytes, std::size_t length, ContentKind kind) {
  unscrambleContent(bytes, length, kind);
}

}  // namespace orv
