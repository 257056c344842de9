#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Helpers with which module methods build their results by the bridge's
// conventions: a string in double quotes, an array as [ "a","b" ], numbers in
// decimal.
namespace orv::bridge {

// The text cut at the separator as an array result: each piece in double
// quotes with its inner quotes written "@q@". An empty text gives "[]".
std::u16string toArrayResult(std::u16string_view text, std::u16string_view separator);

// Removes one double quote at each end when the text has both (a text that
// is a single double quote becomes empty); otherwise the text is unchanged.
std::u16string stripQuotes(std::u16string_view text);

// For a text that begins and ends with a double quote, every double quote in
// it, the outer two included, becomes "@q@"; otherwise unchanged.
std::u16string quoteInner(std::u16string_view text);

// A number as a result ("%d").
std::u16string intResult(std::int32_t value);

}  // namespace orv::bridge
