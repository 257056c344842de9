#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "util/text/Utf8.h"

namespace orv::testing {

// Texts compared as UTF-8, so that a failure prints readable text.
inline std::string u8(std::u16string_view text) { return text::utf16ToUtf8(text); }

inline std::vector<std::string> u8(const std::vector<std::u16string>& texts) {
  std::vector<std::string> result;
  for (const auto& text : texts) result.push_back(u8(text));
  return result;
}

}  // namespace orv::testing
