#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The words through which scripts name window styles and modes. Words are
// matched exactly (case and all).
namespace orv::words {

struct FrameBits {
  std::uint32_t style = 0;
  std::uint32_t exStyle = 0;
};

// The frame after `setStyle(word)`: each known word sets or clears the thick
// frame, border, dialog frame and tool-window bits of its row and leaves the
// others; an unknown word changes nothing.
FrameBits restyleFrame(std::u16string_view word, FrameBits current);

// What a style word of "createForm" makes of a new form's definition.
struct SecondaryStyle {
  std::int32_t windowStyle = 0;
  bool transparent = false;
};
// The frame style index and window type for a style word; none for a word
// that keeps the definition's defaults.
std::optional<SecondaryStyle> secondaryStyle(std::u16string_view word);

// "send" 0, "drag" 1, "ignore" 2; none for any other word.
std::optional<std::int32_t> dragMode(std::u16string_view word);

}  // namespace orv::words
