#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orv::text {

// The ISO 8859-1 mapping: each UTF-16 unit becomes the byte of the same
// value. No result when a unit is above 255.
std::optional<std::string> toByteText(std::u16string_view text);

// Each byte becomes the UTF-16 unit of the same value; the text ends at the
// first zero byte.
std::u16string toWideText(std::string_view bytes);

}  // namespace orv::text
