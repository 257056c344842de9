#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orv::text {

// Reads a number that crossed the bridge or the form interface as text:
// base 10, optional leading white space and sign, stops at the first
// non-digit; no digits give 0. Out-of-range values saturate.
std::int32_t parseInt(std::u16string_view text);

// Decimal text of a number, as module results carry it.
std::u16string formatInt(std::int64_t value);

}  // namespace orv::text
