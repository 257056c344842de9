#include "util/text/Latin1.h"

namespace orv::text {

std::optional<std::string> toByteText(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char16_t unit : text) {
    if (unit > 0xFF) return std::nullopt;
    out.push_back(static_cast<char>(unit));
  }
  return out;
}

std::u16string toWideText(std::string_view bytes) {
  std::u16string out;
  for (char byte : bytes) {
    if (byte == '\0') break;
    out.push_back(static_cast<unsigned char>(byte));
  }
  return out;
}

}  // namespace orv::text
