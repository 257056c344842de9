#pragma once
// Number and string conversions the way the Flash player performs them.
#include <string>
#include <string_view>

namespace avm1 {

// A number as ActionScript prints it: up to 15 significant digits, plain
// notation for exponents -5 to 14, otherwise "1.5e+21" / "1e-7" forms;
// "NaN", "Infinity", "-Infinity"; negative zero prints as "0".
std::u16string numberToString(double value);

// Number.prototype.toString(radix) for radix 2-36 (integral part only, as the
// player does for radices other than 10).
std::u16string numberToStringRadix(double value, int radix);

// ToNumber of a string. From SWF 5 on: optional leading white space, a
// sign, decimal with fraction and exponent, and from SWF 6 "0x" hexadecimal
// and leading-zero octal; anything else (including "" and "Infinity") is
// NaN. SWF 4 takes the leading number of the text, or 0.
double stringToNumber(std::u16string_view text, int swfVersion);

// parseFloat: the longest leading decimal number, NaN when there is none.
double parseFloatPrefix(std::u16string_view text);

// parseInt(text, radix) with the player's prefix rules; radix 0 means none
// was given ("0x" at the start is hexadecimal, all-octal digits after a
// leading zero octal).
double parseIntPrefix(std::u16string_view text, int radix);

// ToInt32 / ToUint32 as the bitwise operators use them.
std::int32_t toInt32(double value);
std::uint32_t toUint32(double value);

// A number as a truncating CPU conversion gives it: NaN and numbers outside
// the int range become the lowest int (Sound volumes, filter points).
std::int32_t truncatedInt(double value);

// A number as an int for frame numbers, depths and indices: NaN gives 0,
// the rest is truncated and clamped to the int range.
int toClampedInt(double value);

// The decimal text of a string made only of ASCII.
std::u16string asciiToUtf16(std::string_view text);

}  // namespace avm1
